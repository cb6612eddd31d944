// Feedback: the enumerations of sound effects and particle effects that every part of the game
// plays by value, with their resource names.
#pragma once

#include <string>

namespace Tavro {

/// One-shot sound effects; the clip of a value is the audio resource "Audio/<name>".
enum class SFX {
  Tap = 0,
  BreakBrick = 1,
  EatCoin = 2,
  EatMushroom = 3,
  EatStar = 4,
  KillEnemy = 5,
  ThrowBomb = 6,
  PullFlag = 7,
  PlayerDie = 8,
  Jump = 9,
  EatFlower = 10,
  LevelComplete = 11,
  FastSpin = 12,
  SlowSpin = 13,
  ReceiveForetuneWheel = 14,
  CanonFire = 15,
  BulletImpact = 16,
  TethraShoot = 17,
};
inline constexpr int kSfxCount = 18;

/// Particle effects, each a particle-system resource under "FX/".
enum class EFX {
  Jump = 0,
  BoxImpact = 1,
  FireballImpact = 2,
  JumpOnEnemyHead = 3,
  PickupCoin = 4,
  PickupStar = 5,
  JumpWater = 6,
  BreakBrick = 7,
  EatMushRoom = 8,
  EatFlower = 9,
  EatGodlike = 10,
  EatMagnet = 11,
  PickUpHand = 12,
};
inline constexpr int kEfxCount = 13;

/// The value's name ("EatCoin"); empty for a value outside the enumeration.
std::string SFXName(SFX sfx);
/// "FX/..." resource path of the effect; empty for a value outside 0..12.
std::string EFXResource(EFX efx);

}  // namespace Tavro
