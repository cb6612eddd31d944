// Layers: the physics layers the game's objects sit on and the masks its queries use. Every layer or
// mask number in the game's code comes from here; prefabs and maps write the same numbers (their
// "layer" key, and mask fields as numbers), as the table in docs/game-facts.md lists them.
#pragma once

namespace Tavro::Layers {

/// The mask of one layer (layer 3 is mask 8).
constexpr int Mask(int layer) { return 1 << layer; }

/// Ground, walls, bricks and platforms.
inline constexpr int kGround = 3;
/// Water volumes (tag "Water").
inline constexpr int kWater = 4;
/// Enemies; sliding shells and bumped bricks look for them here.
inline constexpr int kEnemy = 6;
/// The player; a blinking player stops colliding with kEnemy for the blink.
inline constexpr int kPlayer = 7;
/// Coins placed in the level, which the magnet pulls; its mask is also the default of the shells'
/// `playerLayer` (levels set that field to the player's mask).
inline constexpr int kPlacedCoin = 8;

inline constexpr int kGroundMask = Mask(kGround);
inline constexpr int kWaterMask = Mask(kWater);
inline constexpr int kEnemyMask = Mask(kEnemy);
inline constexpr int kPlayerMask = Mask(kPlayer);
inline constexpr int kPlacedCoinMask = Mask(kPlacedCoin);

}  // namespace Tavro::Layers
