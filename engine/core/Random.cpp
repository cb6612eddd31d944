// The seeded random source: xoshiro128** seeded through splitmix64, identical on every platform.
#include "engine/core/Random.h"

#include <cmath>

namespace eng::Random {
namespace {
// Turns one shared state into raw bits, integers, floats and points. NextUInt() is the single step
// that advances it, so the order and number of draws decide every later value. Without InitState()
// a run starts from these constants and repeats the same sequence.
std::uint32_t g_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void InitState(std::uint64_t seed) {
  std::uint64_t s = seed;
  std::uint64_t a = SplitMix(s), b = SplitMix(s);
  g_state[0] = static_cast<std::uint32_t>(a);
  g_state[1] = static_cast<std::uint32_t>(a >> 32);
  g_state[2] = static_cast<std::uint32_t>(b);
  g_state[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would stay zero for good, since the step only XORs, shifts and rotates it.
  if ((g_state[0] | g_state[1] | g_state[2] | g_state[3]) == 0) g_state[0] = 1;
}

std::uint32_t NextUInt() {
  const std::uint32_t result = Rotl(g_state[1] * 5, 7) * 9;
  const std::uint32_t t = g_state[1] << 9;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = Rotl(g_state[3], 11);
  return result;
}

int Range(int minInclusive, int maxExclusive) {
  // An empty range returns before drawing, so it leaves the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Scales 32 bits to the span by keeping the product's high half: with span 6, a draw of
  // 0x80000000 gives offset 3.
  return static_cast<int>(minInclusive +
                          static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32));
}

float value() { return static_cast<float>(NextUInt()) / 4294967295.0f; }

float Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * value(); }

Vec2 insideUnitCircle() {
  const float angle = value() * 2.0f * Mathf::kPi;
  // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses
  // a quarter of the circle.
  const float r = std::sqrt(value());
  return {std::cos(angle) * r, std::sin(angle) * r};
}

}  // namespace eng::Random
