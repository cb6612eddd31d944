// Random: the engine's one seeded random source (reproducible for a given seed on every platform).
// Depends on the standard library only.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

/// The game's random source (xoshiro128** with a splitmix seed). Main thread only.
namespace Random {
/// Re-seeds the source; headless runs seed it from --seed.
void InitState(std::uint64_t seed);
/// An integer in [minInclusive, maxExclusive); returns min when max <= min.
int Range(int minInclusive, int maxExclusive);
/// A float in [min, max], both ends included.
float Range(float minInclusive, float maxInclusive);
/// A float in [0, 1].
float value();
/// A point inside the unit circle.
Vec2 insideUnitCircle();
/// 32 raw random bits.
std::uint32_t NextUInt();
}  // namespace Random

}  // namespace eng
