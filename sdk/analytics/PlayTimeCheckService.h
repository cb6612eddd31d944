// PlayTimeCheckService: measures play time between stops, reports it at every stop, and provides
// the session uid and total play time that every message carries.
#pragma once

#include <cstdint>
#include <string>

namespace Zorvin {

/// Play-time tracking. Reads are any thread; Init and the stop and continue handlers run on the main
/// thread.
class PlayTimeCheckService {
 public:
  /// Data-pool key of the total play seconds of the "USER_TOTAL_TIME" mode.
  static constexpr const char* kTotalKey = "Session_Total_USER_TOTAL_TIME";

  /// Start hook after the first scene has loaded: starts the stretch and subscribes to the host's
  /// stop and continue events (once).
  static void Init();
  /// A GUID text made once per process.
  static const std::string& SessionUid();
  /// Start of this process's play, seconds since 1970 UTC (first use until Init, then Init).
  static std::int64_t SessionStartTime();
  /// Seconds since the start of the current stretch (Init or the last continue).
  static std::int64_t CurrentSessionTime();
  /// Stored total seconds (cached until the next continue) plus the current stretch.
  static std::int64_t SessionsSum();

  /// Stop: builds the session message (adding the stretch to the stored total) and sends it on its
  /// own thread through the single path.
  static void SaveTotalTime();
  /// Continue: starts a new stretch and forgets the cached total.
  static void Continue();
};

}  // namespace Zorvin
