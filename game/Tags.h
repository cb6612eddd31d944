// Tags: the object tags the game compares in code. Levels and prefabs write the same texts; a tag
// compared anywhere in the game is named here once (see docs/game-facts.md).
#pragma once

namespace Tavro::Tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kWater = "Water";
inline constexpr const char* kDeathTrigger = "DeathTrigger";
inline constexpr const char* kReviveMilestone = "ReviveMilestone";
inline constexpr const char* kTransportDownPipe = "TransportDownPipe";
inline constexpr const char* kTransportUpPipe = "TransportUpPipe";
inline constexpr const char* kStableItem = "StableItem";
inline constexpr const char* kRange = "Range";
inline constexpr const char* kLavaFireBall = "LavaFireBall";
inline constexpr const char* kFlag = "Flag";
inline constexpr const char* kCastle = "Castle";
inline constexpr const char* kCanon = "Canon";

}  // namespace Tavro::Tags
