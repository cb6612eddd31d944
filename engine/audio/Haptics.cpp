// Haptics: backend holder and counters.
#include "engine/audio/Haptics.h"

namespace eng::Haptics {
namespace {
// Counts each impact before handing it to the backend, so the counts work with no backend
// installed. State lives in a function-local static, built on first use.
struct State {
  std::function<void(HapticImpact)> backend;
  int light = 0, medium = 0;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Impact(HapticImpact impact) {
  (impact == HapticImpact::Light ? S().light : S().medium)++;
  if (S().backend) S().backend(impact);
}

void SetBackend(std::function<void(HapticImpact)> backend) { S().backend = std::move(backend); }
int lightCount() { return S().light; }
int mediumCount() { return S().medium; }
void ResetCounts() { S().light = S().medium = 0; }

}  // namespace eng::Haptics
