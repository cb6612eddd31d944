// ForceUpdateConfig: the remote settings of the forced update. Depends on sdk/config.
#pragma once

#include <string>

#include "sdk/config/ZorvinConfig.h"

namespace Zorvin {

/// Update settings from the remote config, read by field name. The Android fields are used on every
/// platform; the iOS ones are carried and not read.
class ForceUpdateConfig : public ZorvinConfig {
 public:
  /// Link opened by the update button; empty: this app's page in the platform store.
  std::string z_core_popupUpdate_url_store_android;
  std::string z_core_popupUpdate_url_store_ios;
  /// Versions below it must update (update button only).
  std::string z_core_popupUpdate_minVersion_android;
  std::string z_core_popupUpdate_minVersion_ios;
  /// Versions below it are offered an update (update and cancel).
  std::string z_core_popupUpdate_targetVersion_android;
  std::string z_core_popupUpdate_targetVersion_ios;
  ZORVIN_CONFIG_FIELDS(z_core_popupUpdate_url_store_android, z_core_popupUpdate_url_store_ios,
                       z_core_popupUpdate_minVersion_android, z_core_popupUpdate_minVersion_ios,
                       z_core_popupUpdate_targetVersion_android, z_core_popupUpdate_targetVersion_ios)
};

}  // namespace Zorvin
