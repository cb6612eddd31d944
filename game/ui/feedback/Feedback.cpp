// Names and resources of the sound and particle effects.
#include "game/ui/feedback/Feedback.h"

#include <array>

namespace Tavro {

std::string SFXName(SFX sfx) {
  static constexpr std::array<const char*, kSfxCount> kNames = {
      "Tap",       "BreakBrick",    "EatCoin",    "EatMushroom", "EatStar",
      "KillEnemy", "ThrowBomb",     "PullFlag",   "PlayerDie",   "Jump",
      "EatFlower", "LevelComplete", "FastSpin",   "SlowSpin",    "ReceiveForetuneWheel",
      "CanonFire", "BulletImpact",  "TethraShoot"};
  const int v = static_cast<int>(sfx);
  return v >= 0 && v < kSfxCount ? kNames[static_cast<std::size_t>(v)] : "";
}

std::string EFXResource(EFX efx) {
  static constexpr std::array<const char*, kEfxCount> kResources = {"FX/FX_Actions_JumpMainCharacter",
                                                                    "FX/FX_Actions_BoxImpact",
                                                                    "FX/FX_Actions_FireBall_Impact",
                                                                    "FX/FX_Actions_JumpHeadEnemy",
                                                                    "FX/FX_Actions_PickUp_Items_Coins",
                                                                    "FX/FX_Actions_PickUp_Items_Stars",
                                                                    "FX/BigSplash",
                                                                    "FX/FX_Actions_BreakBrick",
                                                                    "FX/FX_Actions_PickUp_Mushrooms",
                                                                    "FX/FX_Actions_PickUp_Flowers",
                                                                    "FX/FX_Actions_PickUp_GodLike",
                                                                    "FX/FX_Actions_PickUp_Magnet",
                                                                    "FX/FX_Actions_PickUp_Hand"};
  const int v = static_cast<int>(efx);
  return v >= 0 && v < kEfxCount ? kResources[static_cast<std::size_t>(v)] : "";
}

}  // namespace Tavro
