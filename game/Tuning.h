// Tuning: the shared numbers of the game's rules that more than one kind relies on: the fall line,
// the kill feedback, the knocked-out body, the invincibility lengths. A value used by one kind only stays with that
// kind (a field with its default, or a constant in its source); one used by two kinds lives here, once, with its unit
// (see docs/game-facts.md).
#pragma once

namespace Tavro::Tuning {

/// World units (y): what falls below this line has left the level. The shells and the walking
/// mushroom are removed there; the player controller's `limitFallingY` default is the same line.
inline constexpr float kFallLineY = -13.0f;

/// World units above an enemy's position where its kill effect shows; the kill reward of a stomp is
/// raised at the same point.
inline constexpr float kKillEffectHeight = 1.0f;

/// Seconds a stomped body takes to flatten to its dead scale.
inline constexpr float kFlattenSeconds = 0.2f;

/// A body knocked out of the level (shot, struck, run over): its gravity scale and its upward
/// launch speed, units/s.
inline constexpr float kKnockedOutGravityScale = 2.0f;
inline constexpr float kKnockedOutRiseSpeed = 10.0f;

/// Seconds of invincibility: a star or a gift, and the ad reward.
inline constexpr int kGodlikeSeconds = 25;
inline constexpr int kGodlikeAdsSeconds = 15;

/// Value of the walkers' float animation parameter "Move" while they walk.
inline constexpr float kWalkAnimationSpeed = 10.0f;

}  // namespace Tavro::Tuning
