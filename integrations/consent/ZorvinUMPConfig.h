// ZorvinUMPConfig: the remote switches of the consent flow. Depends on sdk/config.
#pragma once

#include <cstdint>

#include "sdk/config/ZorvinConfig.h"

namespace Zorvin {

/// Consent settings from the remote config, read by field name.
class ZorvinUMPConfig : public ZorvinConfig {
 public:
  /// Carried in the configuration; the game does not read it.
  std::int32_t z_ump_consent = 1;
  /// Reset the stored consent choice, once on this install (the stored key "z_reset_cmp" marks it done).
  bool z_reset_cmp = false;
  ZORVIN_CONFIG_FIELDS(z_ump_consent, z_reset_cmp)
};

}  // namespace Zorvin
