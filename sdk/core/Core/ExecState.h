// ExecState: the outcome of a long-running SDK step (start-up, the remote-config fetch).
#pragma once

#include <cstdint>

namespace Zorvin {

/// State of a start-up or download step.
enum class ExecState : std::int32_t { NotStarted = 0, Processing = 1, Succeed = 2, Failed = 3 };

/// Helpers on ExecState.
class ExecStates {
 public:
  /// True when a step in this state may be started (again): NotStarted or Failed.
  static constexpr bool CanStart(ExecState state) {
    return state == ExecState::NotStarted || state == ExecState::Failed;
  }
};

/// The name of a state ("NotStarted", "Processing", "Succeed", "Failed").
constexpr const char* ToString(ExecState state) {
  switch (state) {
    case ExecState::NotStarted:
      return "NotStarted";
    case ExecState::Processing:
      return "Processing";
    case ExecState::Succeed:
      return "Succeed";
    case ExecState::Failed:
      return "Failed";
  }
  return "Unknown";
}

}  // namespace Zorvin
