// MaterialLooks: the glow of the god-like player.
#include "game/ui/feedback/MaterialLooks.h"

#include "engine/render/MaterialLooks.h"

namespace Tavro {

void RegisterMaterialLooks() {
  // 8 % larger at rest, 14 % at the pulse's peak; the pulse beats at 12 rad/s (about 1.9 Hz), the
  // hue turns one and a half times a second, alpha breathes between 0.45 and 0.8.
  eng::GlowLook glow;
  glow.scale = 1.08f;
  glow.scalePulse = 0.06f;
  glow.pulseRate = 12.0;
  glow.hueTurnsPerSecond = 1.5;
  glow.alpha = 0.45f;
  glow.alphaPulse = 0.35f;
  eng::MaterialLooks::Register(kGodLikeKeyword, eng::KeywordLook{glow});
}

}  // namespace Tavro
