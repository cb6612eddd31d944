// SpriteAtlas: the index of one packed atlas page (frames, pivots, 9-slice borders, clips) and the
// process-wide library of loaded atlases. Depends on nlohmann-json; no pixels are read here.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

/// A malformed atlas index: the message names the file, the key and what was expected.
class AtlasError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One frame of an atlas page, in pixels of the page (origin top-left).
struct SpriteFrame {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  /// Pivot as fractions of the frame: x from the left, y from the top (0.5, 1 = bottom centre).
  float pivotX = 0.5f, pivotY = 0.5f;
  /// 9-slice borders left, top, right, bottom in page pixels (all 0: not sliced).
  std::array<int, 4> slice{0, 0, 0, 0};
  bool sliced() const { return slice[0] || slice[1] || slice[2] || slice[3]; }
};

/// A named sequence of frames played at a rate.
struct SpriteClip {
  std::string name;
  std::vector<std::string> frames;
  float fps = 10.0f;
  bool loop = true;
};

/// The cell layout of a grid atlas (a level editor tile set): tile size, margin and spacing in page
/// pixels. columns 0: not a grid atlas.
struct AtlasGrid {
  int columns = 0;
  int cellWidth = 0, cellHeight = 0;
  int margin = 0, spacing = 0;
};

/// One atlas: its page image and frame index. Skin variants are atlases with the same frame names
/// on differently coloured pages.
class SpriteAtlas {
 public:
  /// Atlas name (the index file's name without ".json"), used in sprite references "atlas/frame".
  std::string name;
  /// Absolute path of the page image (PNG).
  std::string imagePath;
  int width = 0, height = 0;
  /// Page pixels per world unit (one map tile).
  float pixelsPerUnit = 64.0f;
  std::map<std::string, SpriteFrame> frames;
  std::map<std::string, SpriteClip> clips;
  /// Cell layout when the index has a "grid" (tile atlases).
  AtlasGrid grid;

  /// Reads an atlas index. Throws AtlasError naming the file and key for anything malformed.
  static SpriteAtlas Load(const std::string& jsonPath);
  /// The frame of that name or nullptr.
  const SpriteFrame* Find(const std::string& frame) const;
};

/// A resolved sprite reference: the atlas and frame it names.
struct SpriteRef {
  const SpriteAtlas* atlas = nullptr;
  const SpriteFrame* frame = nullptr;
  explicit operator bool() const { return atlas && frame; }
};

/// The process-wide set of loaded atlases. Main thread only.
namespace SpriteAtlases {
/// Loads every "*.json" index of a folder; returns how many were loaded. A malformed index throws.
int LoadDirectory(const std::string& directory);
/// Loads the game's atlases: the folder in $TAVRO_ATLAS_PATH, else the build's assets/atlas.
/// Returns how many were loaded; a malformed index throws AtlasError.
int LoadDefault();
/// The folder LoadDefault reads.
std::string DefaultDirectory();
/// Adds (or replaces) an atlas.
void Add(SpriteAtlas atlas);
/// The atlas of that name or nullptr.
const SpriteAtlas* Find(const std::string& name);
/// Resolves "atlas/frame", or a bare frame name searched in every atlas (first in name order).
/// `atlasOverride`, when not empty, replaces the atlas part (texture swap) as long as that atlas
/// has the frame; otherwise the reference's own atlas is used.
SpriteRef Resolve(const std::string& sprite, const std::string& atlasOverride = {});
/// Names of every loaded atlas, in name order.
std::vector<std::string> Names();
/// Forgets every atlas (tests).
void Clear();
}  // namespace SpriteAtlases

}  // namespace eng
