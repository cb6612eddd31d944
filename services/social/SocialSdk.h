// SocialSdk: the desktop stand-in for the social network's SDK. Its start call completes at once and
// writes one debug-log line. Depends on engine/core.
#pragma once

#include <functional>

namespace Tavro::Services {

/// Main thread only.
class SocialSdk {
 public:
  /// Starts the SDK; `onInitComplete` runs before the call returns. A second call only runs the
  /// callback again.
  static void Init(const std::function<void()>& onInitComplete);
  static bool IsInitialized();
  /// Forgets the started state (tests).
  static void Reset();
};

}  // namespace Tavro::Services
