// artc: an 8-bit RGBA image with straight (non-premultiplied) alpha, and the pixel operations the
// atlas needs: trimming, alpha bleeding, blitting with edge extrusion, and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artc {

/// Integer pixel rectangle; x, y is the top-left corner.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Intersects(const Rect& o) const { return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom(); }
  bool Contains(const Rect& o) const { return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom(); }
  bool operator==(const Rect&) const = default;
};

/// How the pixels around a frame in the atlas are filled, so that filtering at the frame's border
/// samples sensible colours: `Clamp` repeats the edge, `Wrap*` copies the opposite edge (for frames
/// that tile), `None` leaves the padding transparent.
enum class Extrude { None, Clamp, Wrap, WrapX, WrapY };

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }

  Pixel& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
  const Pixel& At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
  const std::vector<Pixel>& Pixels() const { return _pixels; }

  /// Builds an image from cairo's premultiplied native-endian ARGB32 rows.
  static Image FromPremultipliedArgb(const unsigned char* data, int width, int height, int stride);

  /// The smallest rectangle holding every pixel with alpha above `threshold`; empty when none.
  Rect OpaqueBounds(std::uint8_t threshold = 0) const;

  /// A copy of the pixels inside `r` (which must lie inside the image).
  Image Crop(const Rect& r) const;

  /// Gives fully transparent pixels the colour of their opaque neighbours, up to `radius` pixels
  /// out, so that bilinear filtering never blends in black. Alpha is untouched.
  void BleedColours(int radius);

  /// Draws a solid outline of `radius` pixels around the opaque shape, under the existing pixels
  /// (a round, anti-aliased dilation of the alpha channel). Pixels within `radius` of the image
  /// edge may be cut; callers leave a margin.
  void AddOutline(double radius, Pixel color);

  /// Copies `src` to (x, y) and fills a band of `extrude` pixels around it by `mode`.
  void Blit(const Image& src, int x, int y, int extrude, Extrude mode);

  /// Writes the image as a PNG file; throws ArtError naming `path` on failure.
  void WritePng(const std::string& path) const;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<Pixel> _pixels;
};

}  // namespace artc
