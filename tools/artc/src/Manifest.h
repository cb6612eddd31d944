// artc: the atlas manifest, the JSON file beside the art sources that says which frames are cut
// from which SVG, how they are packed, which animation clips they form, and which texture variants
// (palettes) are built from them. docs/assets.md describes the format.
#pragma once

#include "Image.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artc {

enum class Layout { MaxRects, Grid };

/// One frame to cut: a box of an SVG document in user units, rasterised at the atlas scale.
struct FrameSpec {
  std::string name;
  std::string source;                ///< key of `Manifest::sources`
  std::array<double, 4> box{};       ///< x, y, w, h in SVG user units
  double pivotX = 0.5;               ///< fraction of the box width, from the left
  double pivotY = 1.0;               ///< fraction of the box height, from the top
  std::optional<std::string> layer;  ///< render only the element with this id
  bool trim = false;                 ///< cut transparent margins (the pivot follows)
  Extrude extrude = Extrude::Clamp;
  std::optional<std::array<double, 4>> slice;  ///< 9-slice borders l, t, r, b in user units
  std::string palette;                         ///< palette applied to this frame's source (empty: the variant's)
  double outlineWidth = 0;                     ///< silhouette outline in user units, 0 for none
  Pixel outlineColor{0, 0, 0, 255};
  std::string where;  ///< location in the manifest, for error messages
};

struct ClipSpec {
  std::string name;
  std::vector<std::string> frames;
  double fps = 10;
  bool loop = true;
  std::string where;
};

/// One output atlas built from the manifest's frames; `palette` names an entry of the palette
/// file, `scale` overrides the manifest's scale.
struct VariantSpec {
  std::string atlas;
  std::string palette;
  std::optional<double> scale;
  std::string where;
};

struct Manifest {
  std::string path;                            ///< the manifest file
  std::string dir;                             ///< its folder; source paths are relative to it
  std::string atlas;                           ///< output name when there are no variants
  std::map<std::string, std::string> sources;  ///< key -> SVG path (resolved)
  double scale = 2;                            ///< pixels per SVG user unit
  double unitsPerWorldUnit = 32;               ///< SVG user units per world unit (one map tile)
  int padding = 2;                             ///< free pixels between two frames' extrusion bands
  int extrude = 1;                             ///< band of repeated edge pixels around each frame
  int maxSize = 4096;
  Layout layout = Layout::MaxRects;
  int gridColumns = 16;
  std::string palettesFile;           ///< resolved path, empty when none
  std::vector<VariantSpec> variants;  ///< never empty after loading
  std::vector<FrameSpec> frames;
  std::vector<ClipSpec> clips;

  /// Pixels per world unit of a variant.
  double PixelsPerUnit(const VariantSpec& v) const { return v.scale.value_or(scale) * unitsPerWorldUnit; }
};

/// Reads and checks a manifest: every key known, every frame's source declared, names unique,
/// every clip frame defined, palettes only with a palette file. Throws ArtError naming the file
/// and the key.
Manifest LoadManifest(const std::string& path);

}  // namespace artc
