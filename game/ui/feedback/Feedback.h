// Feedback: the sound effects and particle effects that every part of the game plays by value. Each
// enumeration has one table beside it, a row per value in value order with its resource name; adding
// a sound or an effect is its enumerator and its row here, and the checks below refuse a build where
// the two disagree.
#pragma once

#include <array>
#include <cstddef>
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
  /// Not a sound: the number of sounds.
  Count
};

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
  /// Not an effect: the number of effects.
  Count
};

/// A sound and its name (the clip is "Audio/<name>").
struct SfxRow {
  SFX value;
  const char* name;
};

/// An effect and its particle-system resource path.
struct EfxRow {
  EFX value;
  const char* resource;
};

inline constexpr std::array<SfxRow, static_cast<std::size_t>(SFX::Count)> kSfxRows{{
    {SFX::Tap, "Tap"},
    {SFX::BreakBrick, "BreakBrick"},
    {SFX::EatCoin, "EatCoin"},
    {SFX::EatMushroom, "EatMushroom"},
    {SFX::EatStar, "EatStar"},
    {SFX::KillEnemy, "KillEnemy"},
    {SFX::ThrowBomb, "ThrowBomb"},
    {SFX::PullFlag, "PullFlag"},
    {SFX::PlayerDie, "PlayerDie"},
    {SFX::Jump, "Jump"},
    {SFX::EatFlower, "EatFlower"},
    {SFX::LevelComplete, "LevelComplete"},
    {SFX::FastSpin, "FastSpin"},
    {SFX::SlowSpin, "SlowSpin"},
    {SFX::ReceiveForetuneWheel, "ReceiveForetuneWheel"},
    {SFX::CanonFire, "CanonFire"},
    {SFX::BulletImpact, "BulletImpact"},
    {SFX::TethraShoot, "TethraShoot"},
}};

inline constexpr std::array<EfxRow, static_cast<std::size_t>(EFX::Count)> kEfxRows{{
    {EFX::Jump, "FX/FX_Actions_JumpMainCharacter"},
    {EFX::BoxImpact, "FX/FX_Actions_BoxImpact"},
    {EFX::FireballImpact, "FX/FX_Actions_FireBall_Impact"},
    {EFX::JumpOnEnemyHead, "FX/FX_Actions_JumpHeadEnemy"},
    {EFX::PickupCoin, "FX/FX_Actions_PickUp_Items_Coins"},
    {EFX::PickupStar, "FX/FX_Actions_PickUp_Items_Stars"},
    {EFX::JumpWater, "FX/BigSplash"},
    {EFX::BreakBrick, "FX/FX_Actions_BreakBrick"},
    {EFX::EatMushRoom, "FX/FX_Actions_PickUp_Mushrooms"},
    {EFX::EatFlower, "FX/FX_Actions_PickUp_Flowers"},
    {EFX::EatGodlike, "FX/FX_Actions_PickUp_GodLike"},
    {EFX::EatMagnet, "FX/FX_Actions_PickUp_Magnet"},
    {EFX::PickUpHand, "FX/FX_Actions_PickUp_Hand"},
}};

inline constexpr int kSfxCount = static_cast<int>(SFX::Count);
inline constexpr int kEfxCount = static_cast<int>(EFX::Count);

namespace feedback_detail {
/// Whether row i holds value i and a non-empty text: a missing row (zero-filled) or one out of
/// place fails.
template <typename Row, std::size_t N, typename Text>
constexpr bool RowsInValueOrder(const std::array<Row, N>& rows, Text Row::*text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].value) != i) return false;
    const char* t = rows[i].*text;
    if (t == nullptr || t[0] == '\0') return false;
  }
  return true;
}
}  // namespace feedback_detail

static_assert(feedback_detail::RowsInValueOrder(kSfxRows, &SfxRow::name),
              "kSfxRows: one row per SFX value, in value order, each with a name");
static_assert(feedback_detail::RowsInValueOrder(kEfxRows, &EfxRow::resource),
              "kEfxRows: one row per EFX value, in value order, each with a resource");

/// The value's name ("EatCoin"); empty for a value outside the enumeration.
std::string SFXName(SFX sfx);
/// "FX/..." resource path of the effect; empty for a value outside the enumeration.
std::string EFXResource(EFX efx);

}  // namespace Tavro
