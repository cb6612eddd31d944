// Letterbox: fit and inverse mapping.
#include "app/sdl/Letterbox.h"

#include <algorithm>

namespace Tavro::Desktop {

// Fit takes the smaller of the two axis ratios so the whole design area shows, and ToDesign undoes
// its offset and scale. A 1280 x 720 design in a 1000 x 1000 window gets scale 0.78125, height
// 562.5 and y 218.75.
Letterbox Letterbox::Fit(int windowW, int windowH, float designW, float designH) {
  Letterbox l;
  if (windowW <= 0 || windowH <= 0 || designW <= 0 || designH <= 0) return l;
  l.scale = std::min(static_cast<float>(windowW) / designW, static_cast<float>(windowH) / designH);
  l.width = designW * l.scale;
  l.height = designH * l.scale;
  l.x = (static_cast<float>(windowW) - l.width) * 0.5f;
  l.y = (static_cast<float>(windowH) - l.height) * 0.5f;
  return l;
}

void Letterbox::ToDesign(float wx, float wy, float& dx, float& dy) const {
  if (scale <= 0) {
    dx = dy = 0;
    return;
  }
  dx = (wx - x) / scale;
  dy = (wy - y) / scale;
}

}  // namespace Tavro::Desktop
