/*
 * Implements the atlas's pixel work on one row-major vector of RGBA pixels with straight alpha.
 * FromPremultipliedArgb converts cairo's output into that form. On its way to the atlas a frame
 * gets its outline, is measured by OpaqueBounds and cropped, has colour bled into its transparent
 * pixels, and is copied by Blit to the page that WritePng saves. The outline has to come before
 * measuring, or the crop could cut it off.
 */
#include "Image.h"

#include "ArtError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb/stb_image_write.h>

namespace artc {

// Every pixel starts as transparent black. The cast comes before the multiplication so that large
// sizes do not overflow int.
Image::Image(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height) {}

Image Image::FromPremultipliedArgb(const unsigned char* data, int width, int height, int stride) {
  Image img(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = row[x];
      const unsigned a = (v >> 24) & 0xff;
      Pixel& p = img.At(x, y);
      p.a = static_cast<std::uint8_t>(a);
      if (a == 0) {
        continue;
      }
      // Undo the premultiplication with rounding; cairo guarantees colour <= alpha.
      auto un = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
      // Alpha 128 with a stored 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0 was skipped above,
      // as it would divide by zero.
      p.r = un((v >> 16) & 0xff);
      p.g = un((v >> 8) & 0xff);
      p.b = un(v & 0xff);
    }
  }
  return img;
}

Rect Image::OpaqueBounds(std::uint8_t threshold) const {
  int minX = _width, minY = _height, maxX = -1, maxY = -1;
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      if (At(x, y).a > threshold) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  // maxX keeps its start value of -1 only if no pixel passed the threshold.
  if (maxX < 0) {
    return {};
  }
  // Both ends are inclusive, so columns 3 to 7 make a width of 5.
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image Image::Crop(const Rect& r) const {
  Image out(r.w, r.h);
  for (int y = 0; y < r.h; ++y) {
    std::memcpy(&out.At(0, y), &At(r.x, r.y + y), sizeof(Pixel) * static_cast<std::size_t>(r.w));
  }
  return out;
}

void Image::BleedColours(int radius) {
  // Each pass colours the transparent pixels that touch an already coloured one with the mean
  // of those neighbours; `known` marks pixels whose colour is meaningful.
  std::vector<std::uint8_t> known(_pixels.size());
  for (std::size_t i = 0; i < _pixels.size(); ++i) {
    known[i] = _pixels[i].a > 0 ? 1 : 0;
  }
  std::vector<std::size_t> fresh;
  for (int pass = 0; pass < radius; ++pass) {
    fresh.clear();
    for (int y = 0; y < _height; ++y) {
      for (int x = 0; x < _width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * _width + x;
        if (known[i]) {
          continue;
        }
        unsigned r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= _width || ny >= _height) {
              continue;
            }
            const std::size_t j = static_cast<std::size_t>(ny) * _width + nx;
            if (known[j] == 1) {
              r += _pixels[j].r;
              g += _pixels[j].g;
              b += _pixels[j].b;
              ++n;
            }
          }
        }
        if (n > 0) {
          _pixels[i].r = static_cast<std::uint8_t>(r / n);
          _pixels[i].g = static_cast<std::uint8_t>(g / n);
          _pixels[i].b = static_cast<std::uint8_t>(b / n);
          fresh.push_back(i);
        }
      }
    }
    if (fresh.empty()) {
      break;
    }
    // Marked only after the full scan, so that one pass grows the colour by one ring and the
    // result does not depend on the scan direction.
    for (std::size_t i : fresh) {
      known[i] = 1;
    }
  }
}

void Image::AddOutline(double radius, Pixel color) {
  if (radius <= 0) {
    return;
  }
  // Kernel of offsets with their coverage: 1 inside the radius, fading over the last pixel.
  struct Tap {
    int dx, dy;
    float w;
  };
  std::vector<Tap> taps;
  const int r = static_cast<int>(std::ceil(radius + 0.5));
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      // With radius 2, a distance of 1 gives 1, a distance of 2 gives 0.5 and a distance of 3
      // gives 0.
      const double w = std::clamp(radius + 0.5 - d, 0.0, 1.0);
      if (w > 0) taps.push_back({dx, dy, static_cast<float>(w)});
    }
  }
  // Faint pixels (glows, soft shadows) cast no outline: coverage ramps up from alpha 0.35 to 0.65.
  std::vector<float> solid(_pixels.size());
  for (std::size_t i = 0; i < _pixels.size(); ++i) {
    solid[i] = std::clamp((_pixels[i].a / 255.0f - 0.35f) / 0.3f, 0.0f, 1.0f);
  }
  std::vector<float> cover(_pixels.size(), 0.0f);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      float best = 0;
      for (const Tap& t : taps) {
        const int nx = x + t.dx, ny = y + t.dy;
        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
        const float a = solid[static_cast<std::size_t>(ny) * _width + nx] * t.w;
        // The strongest tap wins instead of a sum, so many faint neighbours cannot add up to a
        // solid outline.
        if (a > best) {
          best = a;
          if (best >= 1.0f) break;
        }
      }
      cover[static_cast<std::size_t>(y) * _width + x] = best * (color.a / 255.0f);
    }
  }
  // Source over outline, in straight alpha.
  for (std::size_t i = 0; i < _pixels.size(); ++i) {
    Pixel& p = _pixels[i];
    const float sa = p.a / 255.0f, oa = cover[i];
    const float outA = sa + oa * (1 - sa);
    // Nothing is visible here, and going on would divide by zero.
    if (outA <= 0) continue;
    auto mix = [&](std::uint8_t sc, std::uint8_t oc) {
      // A source of 200 at alpha 0.5 over a solid outline of 0 gives 200 * 0.5 / 1 = 100.
      return static_cast<std::uint8_t>(std::lround((sc * sa + oc * oa * (1 - sa)) / outA));
    };
    p = {mix(p.r, color.r), mix(p.g, color.g), mix(p.b, color.b), static_cast<std::uint8_t>(std::lround(outA * 255))};
  }
}

// Replaces the target pixels, alpha included, without blending, and skips whatever falls outside
// this image.
void Image::Blit(const Image& src, int x, int y, int extrude, Extrude mode) {
  const int e = mode == Extrude::None ? 0 : extrude;
  const bool wrapX = mode == Extrude::Wrap || mode == Extrude::WrapX;
  const bool wrapY = mode == Extrude::Wrap || mode == Extrude::WrapY;
  const int sw = src.Width(), sh = src.Height();
  for (int dy = -e; dy < sh + e; ++dy) {
    const int ty = y + dy;
    if (ty < 0 || ty >= _height) {
      continue;
    }
    int sy = dy;
    if (sy < 0 || sy >= sh) {
      // C++ keeps the sign in %, so the height is added before the second %: with sh = 10, row -1
      // becomes 9 and row 11 becomes 1.
      sy = wrapY ? ((sy % sh) + sh) % sh : std::clamp(sy, 0, sh - 1);
    }
    for (int dx = -e; dx < sw + e; ++dx) {
      const int tx = x + dx;
      if (tx < 0 || tx >= _width) {
        continue;
      }
      int sx = dx;
      if (sx < 0 || sx >= sw) {
        // Each axis picks its own rule, so WrapX repeats the opposite edge sideways but clamps
        // vertically.
        sx = wrapX ? ((sx % sw) + sw) % sw : std::clamp(sx, 0, sw - 1);
      }
      At(tx, ty) = src.At(sx, sy);
    }
  }
}

void Image::WritePng(const std::string& path) const {
  // Level 9 deflate keeps shipped atlases small; stb's encoder is deterministic.
  stbi_write_png_compression_level = 9;
  // Passing the vector directly relies on Pixel being four bytes in r, g, b, a order, with no gap
  // between rows. stb returns 0 on failure.
  if (stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) == 0) {
    throw ArtError(path + ": could not write the PNG file (is the folder writable?)");
  }
}

}  // namespace artc
