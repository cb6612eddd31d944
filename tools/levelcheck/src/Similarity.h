// Similarity: how alike two levels' solid tile layouts are, as the Jaccard index of their sets of
// column n-grams: each column of solid tiles (read from the bottom row up, so maps of different
// heights line up at the floor) is one symbol, and a level is the set of its runs of kNgram
// neighbouring columns. A copy with shifted tiles has the same set (1.0); levels that share only a
// flat floor share one n-gram. Decoration layers and objects are not compared.
#pragma once

#include <string>
#include <vector>

#include "LevelHost.h"

namespace tavro::levels {

inline constexpr int kNgram = 8;
/// A pair above this share is refused as a copy (docs/autoplay.md says how it was chosen).
inline constexpr double kSimilarityLimit = 0.6;

double TileSimilarity(const LevelFacts& a, const LevelFacts& b);

struct SimilarPair {
  std::size_t a = 0, b = 0;  ///< indices into the list compared
  double share = 0;
};

/// Every pair of the list, most similar first.
std::vector<SimilarPair> CompareAll(const std::vector<LevelFacts>& levels);

}  // namespace tavro::levels
