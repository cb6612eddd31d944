/*
 * Draws review images with cairo. WriteContactSheet reads an atlas index and the PNG it names,
 * then paints the frames into a grid of fixed cells, filled row by row; each cell gets a
 * checkerboard, the frame scaled to fit, an optional pivot cross and a label. RenderSvgFile is
 * separate: it loads an SVG, recolours its text before parsing if a palette is given, and renders
 * it through SvgDocument and Image.
 */
#include "ContactSheet.h"

#include "ArtError.h"
#include "JsonReader.h"
#include "Palette.h"
#include "SvgDocument.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace artc {
namespace {

constexpr int kLabel = 18;  // label strip under each cell, px

void Checker(cairo_t* cr, double x, double y, double w, double h) {
  const double s = 8;
  for (int j = 0; j * s < h; ++j) {
    for (int i = 0; i * s < w; ++i) {
      const bool dark = ((i + j) & 1) != 0;
      cairo_set_source_rgb(cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.80 : 0.90);
      // The last square in a row or column is cut to the area: in 158 px the twentieth square
      // starts at 152 and is 6 px wide.
      cairo_rectangle(cr, x + i * s, y + j * s, std::min(s, w - i * s), std::min(s, h - j * s));
      cairo_fill(cr);
    }
  }
}

}  // namespace

void WriteContactSheet(const std::string& atlasJson, const std::string& outPng, const ContactSheetOptions& o) {
  const auto json = ReadJsonFile(atlasJson);
  const JsonNode root(atlasJson, json, "");
  const std::string image = (std::filesystem::path(atlasJson).parent_path() / root.String("image")).string();
  cairo_surface_t* atlas = cairo_image_surface_create_from_png(image.c_str());
  // cairo reports a failed load through the surface's status, not through a null pointer, so the
  // error surface is destroyed like any other.
  if (cairo_surface_status(atlas) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(atlas);
    throw ArtError(image + ": cannot read the atlas image");
  }
  const JsonNode frames = root.Child("frames");
  const int count = static_cast<int>(frames.Size());
  // At least one column, so an empty atlas does not divide by zero in the next line; 10 frames in
  // 8 columns give (10 + 7) / 8 = 2 rows.
  const int cols = std::max(1, std::min(o.columns, count));
  const int rows = (count + cols - 1) / cols;
  const int pitchY = o.cell + kLabel;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * o.cell, std::max(1, rows * pitchY));
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.24);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  int index = 0;
  for (const auto& item : frames.Value().items()) {
    const JsonNode f = frames.Child(item.key());
    const double fx = f.Number("x"), fy = f.Number("y"), fw = f.Number("w"), fh = f.Number("h");
    const JsonNode pivot = f.Child("pivot");
    const double px = pivot.At(0).AsNumber(), py = pivot.At(1).AsNumber();
    const int cx = (index % cols) * o.cell, cy = (index / cols) * pitchY;
    Checker(cr, cx + 1, cy + 1, o.cell - 2, o.cell - 2);
    // Keeps 4 px free on each side and does not enlarge: a 304 x 100 frame in a 160 px cell gets
    // 152 / 304 = 0.5.
    const double s = std::min({1.0, (o.cell - 8) / fw, (o.cell - 8) / fh});
    const double dx = cx + (o.cell - fw * s) / 2, dy = cy + (o.cell - fh * s) / 2;
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, s, s);
    cairo_rectangle(cr, 0, 0, fw, fh);
    cairo_clip(cr);
    // Shifts the atlas so that the frame's corner sits at the origin; the clip keeps neighbouring
    // frames out.
    cairo_set_source_surface(cr, atlas, -fx, -fy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    if (o.pivots) {
      // The pivot is a fraction of the trimmed frame, so the cross can fall outside the picture.
      const double pxs = dx + px * fw * s, pys = dy + py * fh * s;
      cairo_set_source_rgba(cr, 1, 0.1, 0.3, 0.9);
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, pxs - 5, pys + 0.5);
      cairo_line_to(cr, pxs + 5, pys + 0.5);
      cairo_move_to(cr, pxs + 0.5, pys - 5);
      cairo_line_to(cr, pxs + 0.5, pys + 5);
      cairo_stroke(cr);
    }
    const std::string label =
        item.key() + " " + std::to_string(static_cast<int>(fw)) + "x" + std::to_string(static_cast<int>(fh));
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_move_to(cr, cx + 4, cy + o.cell + 13);
    cairo_show_text(cr, label.c_str());
    ++index;
  }
  cairo_destroy(cr);
  const cairo_status_t st = cairo_surface_write_to_png(sheet, outPng.c_str());
  cairo_surface_destroy(sheet);
  cairo_surface_destroy(atlas);
  // Checked only after the surfaces are released, so that throwing does not leak them.
  if (st != CAIRO_STATUS_SUCCESS) {
    throw ArtError(outPng + ": cannot write the contact sheet");
  }
}

void RenderSvgFile(const std::string& svg, const std::string& outPng, double scale, const std::string& paletteFile,
                   const std::string& palette, const std::vector<double>& box) {
  std::string text = ReadTextFile(svg);
  if (!palette.empty()) {
    if (paletteFile.empty()) throw ArtError("--palette needs --palettes FILE");
    const PaletteFile pf = LoadPaletteFile(paletteFile);
    text = ApplyPalette(text, pf, pf.Find(palette));
  }
  const SvgDocument doc(svg, text);
  if (!box.empty() && box.size() != 4) throw ArtError("--box needs x,y,w,h");
  const std::array<double, 4> area =
      box.empty() ? doc.Viewport() : std::array<double, 4>{box[0], box[1], box[2], box[3]};
  const Image img = doc.Render(area, scale, std::nullopt);
  img.WritePng(outPng);
}

}  // namespace artc
