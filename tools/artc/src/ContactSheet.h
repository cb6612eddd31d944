// artc: review images. A contact sheet lays out every frame of a compiled atlas in a labelled grid
// over a checkerboard, with the pivot marked, so art can be judged without running the game.
#pragma once

#include <string>
#include <vector>

namespace artc {

struct ContactSheetOptions {
  int cell = 160;  ///< cell edge in pixels; larger frames are scaled down to fit
  int columns = 8;
  bool pivots = true;  ///< draw a cross at each frame's pivot
};

/// Reads `<atlas>.json` and the PNG beside it and writes the sheet to `outPng`.
void WriteContactSheet(const std::string& atlasJson, const std::string& outPng, const ContactSheetOptions& options);

/// Rasterises a whole SVG file (optionally recoloured by palette `palette` of `paletteFile`) at
/// `scale` into `outPng`, for looking at a source sheet as a whole.
/// With a non-empty `box` (x, y, w, h in user units) only that part is drawn.
void RenderSvgFile(const std::string& svg, const std::string& outPng, double scale, const std::string& paletteFile,
                   const std::string& palette, const std::vector<double>& box = {});

}  // namespace artc
