// The contact sheet: flat colours per tile and object kind, labels in a small built-in font.
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace tavro::levels {
namespace {

// Paints levels into one RGB image in memory and writes it as a PNG. WriteContactSheet goes over
// the levels twice: the first pass adds up the picture's size, the second paints each level below
// the one before, so both must count the same heights. Within a level the order is back to front,
// sky, tiles, then objects, because later fills cover earlier ones. Labels and shapes alike end in
// Canvas::Fill, which does the clipping.
struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kSky{34, 44, 74}, kSolid{156, 108, 62}, kWater{46, 96, 196}, kDeath{206, 48, 48}, kCoin{250, 214, 60},
    kStar{255, 150, 30}, kEnemy{232, 70, 90}, kCheckpoint{80, 220, 230}, kGoal{245, 245, 245}, kPlayer{90, 230, 90},
    kPipe{40, 170, 80}, kBlock{214, 170, 110}, kPlatform{190, 190, 200}, kText{230, 230, 230}, kGap{12, 12, 16};

class Canvas {
 public:
  Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0) {}
  // Covers x0..x1-1 and y0..y1-1 after clipping, so a rectangle off the canvas or with swapped
  // corners draws nothing. Alpha moves each channel towards `c`: red 34 under red 46 at 0.55
  // becomes 40.
  void Fill(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1.0f) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, _w), y1 = std::min(y1, _h);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::uint8_t* p =
            &_px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_w) + static_cast<std::size_t>(x)) * 3];
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * alpha);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * alpha);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * alpha);
      }
  }
  void Text(int x, int y, const std::string& text, Rgb c) {
    // A quad takes 64 bytes, so 937 fit; stb_easy_font leaves out what exceeds the buffer. Being
    // static, it is shared by all calls, which must not overlap in time.
    static char buffer[60000];
    const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
      // Four vertices of x, y, z and a colour word each.
      const float* a = v + q * 16;
      // Floats 0-1 are the first corner and 8-9 the third, diagonally opposite, which is enough
      // for an upright rectangle.
      const int qx0 = x + static_cast<int>(a[0]), qy0 = y + static_cast<int>(a[1]);
      const int qx1 = x + static_cast<int>(a[8]), qy1 = y + static_cast<int>(a[9]);
      Fill(std::min(qx0, qx1), std::min(qy0, qy1), std::max(qx0, qx1), std::max(qy0, qy1), c);
    }
  }
  int width() const { return _w; }
  int height() const { return _h; }
  const std::uint8_t* data() const { return _px.data(); }

 private:
  int _w, _h;
  std::vector<std::uint8_t> _px;
};

// The first match wins: a class starting with "Pipe" gets the pipe colour even when its tag is
// "Enemy".
Rgb ObjectColour(const PlacedObject& o) {
  if (o.cls == "StableCoin") return kCoin;
  if (o.cls == "StableStar") return kStar;
  if (o.cls == "ReviveMilestone") return kCheckpoint;
  if (o.cls == "Flag" || o.cls == "Castle") return kGoal;
  if (o.cls == "Player") return kPlayer;
  if (o.cls.rfind("Pipe", 0) == 0) return kPipe;
  if (o.tag == "Enemy") return kEnemy;
  return kBlock;
}

}  // namespace

std::string WriteContactSheet(const std::vector<LevelFacts>& levels, const std::string& file, int ppt) {
  ppt = std::max(1, ppt);
  constexpr int kLabel = 14, kSpace = 6;
  // At least 200 pixels wide, which leaves a narrow level room for its label.
  int width = 200, height = kSpace;
  for (const LevelFacts& f : levels) {
    width = std::max(width, f.width * ppt + 2 * kSpace);
    height += kLabel + f.height * ppt + kSpace;
  }
  if (levels.empty()) return "no levels to draw";
  // Checked before the canvas allocates three bytes per pixel; the product is taken in 64 bits so
  // that it cannot overflow int.
  if (static_cast<long long>(width) * height > 400'000'000LL)
    return "the picture would be too large; use fewer pixels per tile";
  Canvas c(width, height);
  c.Fill(0, 0, width, height, kGap);
  int top = kSpace;
  for (const LevelFacts& f : levels) {
    c.Text(kSpace, top + 2, std::filesystem::path(f.file).stem().string(), kText);
    top += kLabel;
    const int left = kSpace, bottom = top + f.height * ppt;
    auto X = [&](float x) { return left + static_cast<int>(std::floor(x * static_cast<float>(ppt))); };
    // World y points up and picture rows go down, hence the subtraction: with bottom 80 and 4
    // pixels per tile, y 2.5 lands on row 70.
    auto Y = [&](float y) { return bottom - static_cast<int>(std::floor(y * static_cast<float>(ppt))); };
    c.Fill(left, top, left + f.width * ppt, bottom, kSky);
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x)
        if (f.SolidAt(x, y))
          c.Fill(X(static_cast<float>(x)), Y(static_cast<float>(y + 1)), X(static_cast<float>(x + 1)),
                 Y(static_cast<float>(y)), kSolid);
    for (const PlacedObject& o : f.objects) {
      if (!o.active) continue;
      // Volumes are blended so that the tiles behind them stay visible, and they get no marker.
      if (o.cls == "Water" || o.cls == "DeathZone") {
        for (const Box& b : o.triggers)
          c.Fill(X(b.minX), Y(b.maxY), X(b.maxX), Y(b.minY), o.cls == "Water" ? kWater : kDeath, 0.55f);
        continue;
      }
      for (const Box& b : o.solids)
        c.Fill(X(b.minX), Y(b.maxY), X(b.maxX), Y(b.minY), o.oneWay || o.Has("MovingPlatform") ? kPlatform : kBlock);
      // Skips only the marker; solids of such objects are already drawn above.
      if (o.cls.empty() || o.cls == "LevelCamera" || o.cls == "LevelServices" || o.cls.rfind("Background", 0) == 0)
        continue;
      // `r` is half the marker's side: at 4 pixels per tile a coin is 4 pixels wide and a star 8.
      const int r = o.cls == "StableStar" || o.cls == "Castle" ? std::max(1, ppt) : std::max(1, ppt / 2);
      const int cx = X(o.position.x),
                cy = Y(o.position.y + (o.cls == "StableCoin" || o.cls == "StableStar" ? 0.0f : 0.5f));
      c.Fill(cx - r, cy - r, cx + r, cy + r, ObjectColour(o));
    }
    top = bottom + kSpace;
  }
  // A failed directory creation is not reported here; it shows up as the failed write below.
  std::error_code ec;
  const auto parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(file.c_str(), c.width(), c.height(), 3, c.data(), c.width() * 3)) return "cannot write " + file;
  return "";
}

}  // namespace tavro::levels
