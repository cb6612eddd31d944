// The SDK's shared enumerations: resource flow direction, level outcome and ad type.
#pragma once

#include <cstdint>
#include <string>

namespace Zorvin {

/// Direction of a resource change: gained (Source) or spent (Sink).
enum class FlowType : std::int32_t { Source = 0, Sink = 1 };
/// Outcome of a played level.
enum class LevelStatus : std::int32_t { Fail = 0, Pass = 1, ReplayPass = 2, ReplayFail = 3, Skip = 4 };
/// Kind of an ad.
enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3, Native = 4 };

/// The value's name ("Source", "Pass", "Interstitial", ...); the number as text for unknown values.
std::string ToString(FlowType value);
std::string ToString(LevelStatus value);
std::string ToString(AdType value);

}  // namespace Zorvin
