// eng::Time reads the current World's clock.
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace eng::Time {
namespace {
// Answers clock queries from the current World, looked up on every call, so the values follow
// whichever World is current. While its inFixedStep flag is set, the deltas and time() switch to
// fixed-step values, so the same component code works in both phases. Now() is the one query that
// also works without a World.
World::Clock& C() { return World::Current().clock(); }
// Set at the first call and fixed from then on, giving Now() a steady base to add simulated
// seconds to.
std::chrono::system_clock::time_point& StartInstant() {
  static auto t = std::chrono::system_clock::now();
  return t;
}
}  // namespace

float deltaTime() { return C().inFixedStep ? kFixedDeltaTime : C().deltaTime; }
float unscaledDeltaTime() { return C().inFixedStep ? kFixedDeltaTime : C().unscaledDeltaTime; }
double time() { return C().inFixedStep ? C().fixedTime : C().time; }
double unscaledTime() { return C().unscaledTime; }
double fixedTime() { return C().fixedTime; }
double realtimeSinceStartup() { return C().realTime; }
std::uint64_t frameCount() { return C().frameCount; }
std::uint64_t fixedStepCount() { return C().fixedStepCount; }
float timeScale() { return C().timeScale; }
void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
bool inFixedTimeStep() { return C().inFixedStep; }

std::chrono::system_clock::time_point Now() {
  World* w = World::TryCurrent();
  if (!w || w->settings().fixedFrameTime <= 0) return std::chrono::system_clock::now();
  return StartInstant() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(w->clock().realTime));
}

}  // namespace eng::Time
