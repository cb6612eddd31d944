// Names of the SDK's shared enumerations.
#include "sdk/core/Model/SdkEnums.h"

namespace Zorvin {

// Turns the SDK's flow, level and ad enum values into text, one switch per enum and with no shared
// state. Each known value returns from inside its switch; any other number drops out of it and is
// written as decimal digits.
std::string ToString(FlowType value) {
  switch (value) {
    case FlowType::Source:
      return "Source";
    case FlowType::Sink:
      return "Sink";
  }
  return std::to_string(static_cast<std::int32_t>(value));
}

std::string ToString(LevelStatus value) {
  switch (value) {
    case LevelStatus::Fail:
      return "Fail";
    case LevelStatus::Pass:
      return "Pass";
    case LevelStatus::ReplayPass:
      return "ReplayPass";
    case LevelStatus::ReplayFail:
      return "ReplayFail";
    case LevelStatus::Skip:
      return "Skip";
  }
  // Reached only by a number outside the listed ones, such as one cast from an integer: 9 gives
  // "9". A new enumerator without a case here would also come out as digits.
  return std::to_string(static_cast<std::int32_t>(value));
}

std::string ToString(AdType value) {
  switch (value) {
    case AdType::Banner:
      return "Banner";
    case AdType::Interstitial:
      return "Interstitial";
    case AdType::Reward:
      return "Reward";
    case AdType::AppOpen:
      return "AppOpen";
    case AdType::Native:
      return "Native";
  }
  return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Zorvin
