// artc: one parsed SVG source (librsvg), rasterised box by box. Coordinates are the document's
// user units: the viewBox (or, without one, width x height px) maps one to one onto user space.
#pragma once

#include "Image.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace artc {

class SvgDocument {
 public:
  /// Parses `text` as the SVG file `path` (relative references resolve from its folder).
  /// Throws ArtError naming the file and librsvg's reason for malformed input.
  SvgDocument(const std::string& path, const std::string& text);
  ~SvgDocument();
  SvgDocument(SvgDocument&&) noexcept;
  SvgDocument& operator=(SvgDocument&&) noexcept;
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  const std::string& Path() const { return _path; }

  /// The user-space rectangle x, y, w, h of the whole document.
  const std::array<double, 4>& Viewport() const { return _viewport; }

  /// Whether an element with this id exists.
  bool HasElement(const std::string& id) const;

  /// Rasterises the box (user units) at `scale` pixels per unit into a box-sized image; with
  /// `layer`, only that element (and its defs) is drawn.
  Image Render(const std::array<double, 4>& box, double scale, const std::optional<std::string>& layer) const;

 private:
  struct Handle;
  std::string _path;
  std::unique_ptr<Handle> _handle;
  std::array<double, 4> _viewport{};
};

}  // namespace artc
