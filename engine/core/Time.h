// Time: the frame clock of the current World (scaled, unscaled, fixed step, frame count).
// Depends on World.
#pragma once

#include <chrono>
#include <cstdint>

namespace eng {

/// Read-only view of the current World's clocks plus the time scale. Main thread only.
namespace Time {
/// Length of one fixed step, seconds (0.02).
inline constexpr float kFixedDeltaTime = 0.02f;
/// Longest frame the engine simulates, seconds; longer frames are cut to this.
inline constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

/// Scaled length of the current frame, seconds; inside FixedUpdate it is the fixed step (0.02).
float deltaTime();
/// Unscaled length of the current frame, seconds.
float unscaledDeltaTime();
/// The fixed step length, seconds.
inline float fixedDeltaTime() { return kFixedDeltaTime; }
/// Scaled game time since the World started, seconds (at the start of this frame or fixed step).
double time();
/// Unscaled time since the World started, seconds.
double unscaledTime();
/// Scaled time of the current fixed step, seconds.
double fixedTime();
/// Real time since start-up, seconds (in headless runs: the simulated unscaled clock plus paused time).
double realtimeSinceStartup();
/// Frames started since the World started (the first frame is 1).
std::uint64_t frameCount();
/// Fixed steps run since the World started.
std::uint64_t fixedStepCount();
/// The time scale: 1 normal, 0 frozen (no fixed steps, game-time waits or tweens).
float timeScale();
/// Sets the time scale (negative values are treated as 0).
void SetTimeScale(float scale);
/// True while the engine runs FixedUpdate / the physics step.
bool inFixedTimeStep();
/// The current calendar time: the wall clock in windowed runs; in headless runs the real start
/// instant plus the simulated clock, so simulated seconds move dates forward reproducibly.
std::chrono::system_clock::time_point Now();
}  // namespace Time

}  // namespace eng
