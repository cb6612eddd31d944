// Column n-gram similarity of solid tile layouts.
#include "Similarity.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace tavro::levels {
namespace {

// Each step shifts and adds the running hash before folding in the next value, so order counts:
// the same tiles or columns in another order give another hash.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

std::unordered_set<std::uint64_t> Ngrams(const LevelFacts& f) {
  std::vector<std::uint64_t> columns(static_cast<std::size_t>(std::max(0, f.width)));
  for (int x = 0; x < f.width; ++x) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < f.height; ++y) h = Mix(h, f.SolidAt(x, y) ? 2u : 1u);
    columns[static_cast<std::size_t>(x)] = h;
  }
  std::unordered_set<std::uint64_t> out;
  // Adding kNgram to i, rather than subtracting it from the size, keeps the unsigned arithmetic
  // from wrapping on a map narrower than 8 columns, which yields an empty set. Ten columns give
  // three runs, starting at 0, 1 and 2.
  for (std::size_t i = 0; i + kNgram <= columns.size(); ++i) {
    std::uint64_t h = 0;
    for (std::size_t k = 0; k < kNgram; ++k) h = Mix(h, columns[i + k]);
    out.insert(h);
  }
  return out;
}

double Jaccard(const std::unordered_set<std::uint64_t>& a, const std::unordered_set<std::uint64_t>& b) {
  // Two empty sets would divide 0 by 0. Otherwise sets of 10 and 8 that share 6 give 6 / (10 + 8 -
  // 6) = 0.5.
  if (a.empty() && b.empty()) return 1.0;
  std::size_t both = 0;
  for (std::uint64_t v : a) both += b.count(v);
  return static_cast<double>(both) / static_cast<double>(a.size() + b.size() - both);
}

}  // namespace

double TileSimilarity(const LevelFacts& a, const LevelFacts& b) { return Jaccard(Ngrams(a), Ngrams(b)); }

std::vector<SimilarPair> CompareAll(const std::vector<LevelFacts>& levels) {
  std::vector<std::unordered_set<std::uint64_t>> sets;
  for (const auto& l : levels) sets.push_back(Ngrams(l));
  std::vector<SimilarPair> out;
  for (std::size_t i = 0; i < levels.size(); ++i)
    for (std::size_t j = i + 1; j < levels.size(); ++j) out.push_back({i, j, Jaccard(sets[i], sets[j])});
  // The stable sort keeps pairs of equal share in list order, so the report does not vary between
  // runs.
  std::stable_sort(out.begin(), out.end(),
                   [](const SimilarPair& x, const SimilarPair& y) { return x.share > y.share; });
  return out;
}

}  // namespace tavro::levels
