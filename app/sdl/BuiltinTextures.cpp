// BuiltinTextures: coverage functions sampled 4 x 4 per pixel.
#include "app/sdl/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tavro::Desktop {
namespace {

// Width and height in pixels; the loops below map this range onto -1 to 1 on both axes.
constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

// Inside test for a point in [-1, 1]^2.
using Shape = std::function<float(float x, float y)>;

float Star(float x, float y) {
  // Five points: the radius limit alternates between the outer and inner radius with the angle.
  float r = std::sqrt(x * x + y * y);
  // The arguments are swapped from the usual atan2(y, x), so the angle is measured from the y axis
  // and one tip lies on that axis.
  float a = std::atan2(x, y);  // 0 points up
  float seg = 2 * kPi / 5;
  // Folds the angle into one 72 degree segment centred on a tip. At 0 degrees, (0 + 360 + 36) mod
  // 72 is 36, and minus 36 gives t = 0; at 36 degrees the remainder is 0 and t = 1. Adding the
  // full turn keeps the fmod argument positive for negative angles.
  float t = std::fabs(std::fmod(a + 2 * kPi + seg / 2, seg) - seg / 2) / (seg / 2);  // 0 at a tip, 1 between
  float limit = 0.95f * (1 - t) + 0.42f * t;
  return r <= limit ? 1.0f : 0.0f;
}

}  // namespace

SDL_Surface* MakeBuiltinShape(const std::string& name) {
  Shape coverage;
  bool soft = false;
  // The comparison is on the squared radius, so the circle's real radius is about 0.95, not 0.9.
  if (name == "@circle")
    coverage = [](float x, float y) { return x * x + y * y <= 0.9f ? 1.0f : 0.0f; };
  else if (name == "@square")
    coverage = [](float x, float y) { return std::fabs(x) <= 0.9f && std::fabs(y) <= 0.9f ? 1.0f : 0.0f; };
  else if (name == "@ring")
    coverage = [](float x, float y) {
      float r = std::sqrt(x * x + y * y);
      return r <= 0.95f && r >= 0.78f ? 1.0f : 0.0f;
    };
  else if (name == "@star")
    coverage = Star;
  else if (name == "@soft")
    soft = true;
  else if (name == "@spark") {
    // A four-pointed glint: two thin diamonds crossed, brighter in the middle.
    coverage = [](float x, float y) {
      // On the x axis this diamond reaches |x| = 1, on the y axis only |y| = 0.22. The next line
      // is the same shape with the axes exchanged.
      float a = std::fabs(x) * 0.22f + std::fabs(y) <= 0.22f ? 1.0f : 0.0f;
      float b = std::fabs(y) * 0.22f + std::fabs(x) <= 0.22f ? 1.0f : 0.0f;
      float c = std::fabs(x) + std::fabs(y) <= 0.35f ? 1.0f : 0.0f;
      return std::max({a, b, c});
    };
  } else
    return nullptr;

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  // A null result therefore means either an unknown name or a surface that could not be created.
  if (!s) return nullptr;
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) {
      float alpha = 0;
      if (soft) {
        // Samples the pixel centre: column 0 gives 0.5 / 64 * 2 - 1 = -0.984, column 63 gives
        // 0.984.
        float x = (static_cast<float>(i) + 0.5f) / kSize * 2 - 1, y = (static_cast<float>(j) + 0.5f) / kSize * 2 - 1;
        float r = std::sqrt(x * x + y * y);
        // Towards the corners r exceeds 1, and the clamp keeps the alpha from going negative.
        alpha = std::clamp(1.0f - r, 0.0f, 1.0f);
        alpha = alpha * alpha * (3 - 2 * alpha);  // smooth falloff
      } else {
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            // The four samples per axis sit at 1/8, 3/8, 5/8 and 7/8 of the pixel. If 8 of the 16
            // are inside, alpha is 0.5 and is stored as 128.
            float x = (static_cast<float>(i) + (static_cast<float>(sx) + 0.5f) / 4) / kSize * 2 - 1;
            float y = (static_cast<float>(j) + (static_cast<float>(sy) + 0.5f) / 4) / kSize * 2 - 1;
            alpha += coverage(x, y) / 16.0f;
          }
      }
      // Rows are stepped by pitch, which is in bytes and may be larger than the width times 4.
      Uint8* p = px + j * s->pitch + i * 4;
      // The colour stays white even where alpha is 0; only the alpha channel carries the shape.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<Uint8>(std::lround(alpha * 255));
    }
  return s;
}

}  // namespace Tavro::Desktop
