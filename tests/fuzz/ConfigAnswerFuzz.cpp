// Config answers: any answer either reads (and then passes or fails the typed records' check as the
// download does, is stored, and is read back unchanged) or is refused with a ConfigTypeError.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "integrations/consent/ZorvinUMPConfig.h"
#include "integrations/update/ForceUpdateConfig.h"
#include "sdk/config/ConfigResponse.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Fuzz::QuietLogs();
    Fuzz::UseScratchDataDir();
    Zorvin::ZorvinConfig::Register<Zorvin::ForceUpdateConfig>();
    Zorvin::ZorvinConfig::Register<Zorvin::ZorvinUMPConfig>();
    return true;
  }();
  (void)ready;
  Zorvin::ConfigResponse response;
  try {
    response = Zorvin::ConfigResponse::Parse(Fuzz::Text(data, size));
  } catch (const Zorvin::ConfigTypeError&) {
    return 0;
  }
  // The stored form reads back to the same answer.
  if (Zorvin::ConfigResponse::FromJson(response.ToJson()) != response) {
    std::fprintf(stderr, "config answer does not read back: %s\n", response.ToJson().dump().c_str());
    std::abort();
  }
  const Zorvin::OrderedJson testing = response.TestingConfigs();
  for (const auto& [key, value] : testing.items()) (void)Zorvin::ZorvinConfig::ValueText(value);
  (void)response.NonTestConfigs();
  try {
    Zorvin::ZorvinConfig::ValidateAgainstRegistered(response.configs ? *response.configs
                                                                     : Zorvin::OrderedJson::object());
  } catch (const Zorvin::ConfigTypeError&) {
    return 0;
  }
  {
    std::lock_guard lock(Zorvin::ZorvinConfig::Locker());
    Zorvin::ZorvinConfig::ClearAbTestString();
    Zorvin::ZConfigRepo::Save(response);
    Zorvin::ZorvinConfig::Cache().Clear();
  }
  (void)Zorvin::ZorvinConfig::AbTestingString();
  (void)Zorvin::ZorvinConfig::Instance<Zorvin::ForceUpdateConfig>();
  (void)Zorvin::ZorvinConfig::Instance<Zorvin::ZorvinUMPConfig>();
  if (Zorvin::ZConfigRepo::Response() != response) {
    std::fprintf(stderr, "the stored config differs from the answer\n");
    std::abort();
  }
  return 0;
}
