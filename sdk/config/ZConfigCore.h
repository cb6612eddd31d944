// ZConfigCore: the pieces of sdk/core that the config and repository classes use, in one place.
#pragma once

// JsonUtil first: its serializer for shared pointers must be seen before any header uses one.
#include "sdk/core/Data/DateTime.h"
#include "sdk/core/Data/JsonUtil.h"
#include "sdk/core/Data/ZDataPool.h"

#include "sdk/core/Actions/HttpRequest.h"
#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Concurrent/ZConcurrentDict.h"
#include "sdk/core/Core/ExecState.h"
#include "sdk/core/Core/ZEvent.h"
#include "sdk/core/Utils/TypeName.h"
#include "sdk/core/Utils/ZExceptions.h"
#include "sdk/core/Utils/ZGenerics.h"
#include "sdk/core/Utils/ZTime.h"
#include "sdk/core/Utils/ZorvinLog.h"

#if __has_include("sdk/core/Model/LogEnums.h")
#include "sdk/core/Model/LogEnums.h"
#else
namespace Zorvin {
/// Ad kinds (numbers as sent); a local copy until sdk/core publishes the analytics enumerations.
enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3, Native = 4 };
/// The ad kind's name ("Interstitial", ...).
constexpr const char* AdTypeName(AdType type) {
  switch (type) {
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
  return "Unknown";
}
}  // namespace Zorvin
#endif

namespace Zorvin {
/// The event type of OnUpdateFromNet: (sender, arguments), raised with null and EventArgs::Empty.
using ConfigEvent = ZEvent;
}  // namespace Zorvin
