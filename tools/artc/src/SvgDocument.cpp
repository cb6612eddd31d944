/*
 * Parses SVG text with librsvg and turns boxes of it into pixels through cairo. The constructor
 * builds the parsed handle and settles the viewport in user units; Render then draws against both,
 * and HasElement looks ids up in the handle. Failures are thrown as an ArtError that starts with
 * the source path.
 */
#include "SvgDocument.h"

#include "ArtError.h"

#include <cctype>
#include <cmath>
#include <filesystem>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace artc {

// Owns the one reference to the parsed document; defined here so the header needs no librsvg
// types.
struct SvgDocument::Handle {
  RsvgHandle* handle = nullptr;
  ~Handle() {
    if (handle) g_object_unref(handle);
  }
};

SvgDocument::SvgDocument(const std::string& path, const std::string& text)
    : _path(path), _handle(std::make_unique<Handle>()) {
  GError* error = nullptr;
  // Parse through a GFile base so <image href="..."> resolves next to the source.
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  const std::string absolute = std::filesystem::absolute(path).string();
  GFile* base = g_file_new_for_path(absolute.c_str());
  // The stream borrows the bytes of text without copying them, which is enough because this call
  // finishes reading before it returns.
  _handle->handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(base);
  g_object_unref(stream);
  if (!_handle->handle) {
    std::string reason = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
    throw ArtError(path + ": not a valid SVG document (" + reason + ")");
  }
  // Must precede the pixel size query below: physical units convert at this density, so a width of
  // 1in counts as 96 px.
  rsvg_handle_set_dpi(_handle->handle, 96.0);
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(_handle->handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  if (hasViewBox) {
    _viewport = {viewBox.x, viewBox.y, viewBox.width, viewBox.height};
  } else {
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(_handle->handle, &w, &h) || w <= 0 || h <= 0) {
      throw ArtError(path + ": the <svg> element needs a viewBox or a width and height in px");
    }
    _viewport = {0, 0, w, h};
  }
}

SvgDocument::~SvgDocument() = default;
SvgDocument::SvgDocument(SvgDocument&&) noexcept = default;
SvgDocument& SvgDocument::operator=(SvgDocument&&) noexcept = default;

bool SvgDocument::HasElement(const std::string& id) const {
  return rsvg_handle_has_sub(_handle->handle, ("#" + id).c_str()) != FALSE;
}

Image SvgDocument::Render(const std::array<double, 4>& box, double scale,
                          const std::optional<std::string>& layer) const {
  // Rounded to whole pixels, halves away from zero: 33 units at scale 0.5 are 16.5 and give 17.
  const int w = static_cast<int>(std::lround(box[2] * scale));
  const int h = static_cast<int>(std::lround(box[3] * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo reports failure through the status of a non-null surface, which still has to be
  // destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw ArtError(_path + ": cannot allocate a " + std::to_string(w) + " x " + std::to_string(h) + " image");
  }
  cairo_t* cr = cairo_create(surface);
  // Points are shifted first and scaled second, the reverse of the call order: with box x 10 and
  // scale 2, user x 15 lands on pixel x 10.
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -box[0], -box[1]);
  // The viewport equal to the viewBox makes user units the cairo units set up above.
  const RsvgRectangle viewport{_viewport[0], _viewport[1], _viewport[2], _viewport[3]};
  GError* error = nullptr;
  gboolean ok = FALSE;
  if (layer) {
    ok = rsvg_handle_render_layer(_handle->handle, cr, ("#" + *layer).c_str(), &viewport, &error);
  } else {
    ok = rsvg_handle_render_document(_handle->handle, cr, &viewport, &error);
  }
  cairo_destroy(cr);
  if (!ok) {
    std::string reason = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    throw ArtError(_path + ": cannot render" + (layer ? " element #" + *layer : std::string()) + " (" + reason + ")");
  }
  // Pending drawing must reach memory before the pixels are read directly. The bytes belong to the
  // surface, so it is destroyed only after the conversion.
  cairo_surface_flush(surface);
  Image img = Image::FromPremultipliedArgb(cairo_image_surface_get_data(surface), w, h,
                                           cairo_image_surface_get_stride(surface));
  cairo_surface_destroy(surface);
  return img;
}

}  // namespace artc
