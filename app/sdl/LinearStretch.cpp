// LinearStretch: SDL's linear stretch, one window of it.
#include "app/sdl/LinearStretch.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tavro::Desktop {
namespace {

// SDL's stretch samples in 16.16 fixed point and weighs with 7-bit fractions; the vector path (the
// one x86-64 takes) sums the vertical pass unrounded and rounds once after the horizontal pass.
constexpr int kFracOne = 1 << 7;

struct Tap {
  int index;  // first of the two source pixels
  int frac;   // weight of the second, out of kFracOne
};

// Where each destination pixel in [first, first + count) samples along one axis.
void Taps(int srcN, int dstN, int first, int count, std::vector<Tap>& out) {
  const int step = static_cast<int>((static_cast<std::uint32_t>(srcN) << 16) / static_cast<std::uint32_t>(dstN));
  // The first destination pixel's centre, half a step in, rounded to the nearest (as pixman does).
  const int x0 = static_cast<int>((static_cast<std::int64_t>(step) * ((1 << 16) / 2) + 0x8000) >> 16) - (1 << 16) / 2;
  out.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::int64_t fp = static_cast<std::int64_t>(x0) + static_cast<std::int64_t>(first + i) * step;
    Tap t{0, 0};
    if (fp >= 0) {
      t.index = static_cast<int>(static_cast<std::uint32_t>(fp) >> 16);
      t.frac = static_cast<int>(static_cast<std::uint32_t>(fp >> (16 - 7)) & (kFracOne - 1));
      if (t.index > srcN - 2) {
        t.index = srcN - 2;
        t.frac = kFracOne;
      }
    }
    out[static_cast<std::size_t>(i)] = t;
  }
}

}  // namespace

bool StretchLinearWindow(const void* src, int srcPitch, const SDL_Rect& srcRect, int dstW, int dstH,
                         const SDL_Rect& window, void* out, int outPitch) {
  if (srcRect.w < 2 || srcRect.h < 2 || dstW <= 0 || dstH <= 0 || srcRect.w > 65535 || srcRect.h > 65535 ||
      dstW > 65535 || dstH > 65535)
    return false;
  if (window.x < 0 || window.y < 0 || window.w <= 0 || window.h <= 0 || window.x + window.w > dstW ||
      window.y + window.h > dstH)
    return false;
  std::vector<Tap> cols, rows;
  Taps(srcRect.w, dstW, window.x, window.w, cols);
  Taps(srcRect.h, dstH, window.y, window.h, rows);
  const auto* base = static_cast<const std::uint8_t*>(src) + static_cast<std::ptrdiff_t>(srcRect.y) * srcPitch +
                     static_cast<std::ptrdiff_t>(srcRect.x) * 4;
  // The source columns the window reads; each row is first blended vertically over just those.
  const int firstCol = cols.front().index, lastCol = cols.back().index + 1;
  std::vector<std::uint16_t> vertical(static_cast<std::size_t>(lastCol - firstCol + 1) * 4);
  const Tap* prev = nullptr;
  for (int y = 0; y < window.h; ++y) {
    const Tap& r = rows[static_cast<std::size_t>(y)];
    auto* d = static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch;
    if (prev && prev->index == r.index && prev->frac == r.frac) {
      // Rows that sample the same place come out the same.
      std::memcpy(d, d - outPitch, static_cast<std::size_t>(window.w) * 4);
      continue;
    }
    prev = &r;
    const std::uint8_t* row0 = base + static_cast<std::ptrdiff_t>(r.index) * srcPitch + firstCol * 4;
    const std::uint8_t* row1 = row0 + srcPitch;
    const int h1 = r.frac, h0 = kFracOne - r.frac;
    for (std::size_t i = 0; i < vertical.size(); ++i)
      vertical[i] = static_cast<std::uint16_t>(row0[i] * h0 + row1[i] * h1);
    for (int x = 0; x < window.w; ++x, d += 4) {
      const Tap& c = cols[static_cast<std::size_t>(x)];
      const std::uint16_t* v = vertical.data() + static_cast<std::size_t>(c.index - firstCol) * 4;
      const int w1 = c.frac, w0 = kFracOne - c.frac;
      for (int k = 0; k < 4; ++k) {
        const int value = (v[k] * w0 + v[k + 4] * w1) >> 14;
        d[k] = static_cast<std::uint8_t>(value > 255 ? 255 : value);
      }
    }
  }
  return true;
}

}  // namespace Tavro::Desktop
