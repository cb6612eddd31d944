// artc: turns a manifest into atlases: rasterise every frame of every variant, trim, bleed colours
// into transparent pixels, pack, extrude, and write <atlas>.png with its <atlas>.json index.
#pragma once

#include "Image.h"
#include "Manifest.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace artc {

/// One frame as placed in a finished atlas page (all values in atlas pixels).
struct PlacedFrame {
  std::string name;
  Rect rect;                                 ///< where the frame's pixels are in the page
  double pivotX = 0.5;                       ///< fraction of rect.w from the left
  double pivotY = 1.0;                       ///< fraction of rect.h from the top
  int offsetX = 0, offsetY = 0;              ///< position of the trimmed pixels inside the untrimmed box
  int sourceW = 0, sourceH = 0;              ///< the untrimmed box size
  std::optional<std::array<int, 4>> border;  ///< 9-slice borders l, t, r, b
};

struct CompiledAtlas {
  std::string name;
  std::string palette;  ///< palette name, empty when none
  std::string paletteTitle;
  int paletteId = -1;
  double scale = 2;
  double pixelsPerUnit = 64;
  Image page;
  std::vector<PlacedFrame> frames;  ///< in manifest order
  /// Grid layout only: cell size, first cell offset (margin) and gap between cells (spacing), px.
  struct Grid {
    int columns = 0, cellW = 0, cellH = 0, margin = 0, spacing = 0;
  };
  std::optional<Grid> grid;
};

/// Builds every variant of the manifest in memory. `inputs` (when given) collects every file read.
/// Throws ArtError with the file and frame at fault.
std::vector<CompiledAtlas> BuildAtlases(const Manifest& manifest, std::set<std::string>* inputs = nullptr);

/// The JSON index of a compiled atlas (docs/assets.md, "Atlas index").
nlohmann::ordered_json AtlasIndex(const CompiledAtlas& atlas, const Manifest& manifest);

/// Builds and writes `<outDir>/<atlas>.png` and `.json` for every variant; returns the written
/// paths. With a non-empty `depfile`, also writes a Make-style dependency file naming every input.
std::vector<std::string> CompileManifest(const Manifest& manifest, const std::string& outDir,
                                         const std::string& depfile = {});

}  // namespace artc
