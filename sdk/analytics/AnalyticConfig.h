// AnalyticConfig and AnalyticConfigs: the remote switch that turns single-message sending off.
#pragma once

#include <memory>

#include "sdk/config/ZorvinConfig.h"

namespace Zorvin {

/// Analytics settings from the remote config.
class AnalyticConfig : public ZorvinConfig {
 public:
  /// When true, the single-message path sends nothing (batches still go out).
  bool zCoreAnalyticShouldNotSendLogToServer = false;
  ZORVIN_CONFIG_FIELDS(zCoreAnalyticShouldNotSendLogToServer)
};

/// The current AnalyticConfig, replaced after each successful config download. Any thread.
class AnalyticConfigs {
 public:
  /// The current record (read from the stored config on first use).
  static std::shared_ptr<AnalyticConfig> Instance();
  /// Start hook after the first scene has loaded: follows config downloads. Main thread; idempotent.
  static void AssignEvent();
  /// Reads the record again from the stored config (what a download triggers).
  static void Refresh();
};

}  // namespace Zorvin
