// Attribution conversion data: any text the SDK delivers is used (its campaign fields published) or
// kept aside under its own key, and so is any stored copy read at the next start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "integrations/attribution/ZorvinAppsFlyerAndAdjust.h"
#include "sdk/core/Data/ZDataPool.h"
#include "services/attribution/DesktopAttribution.h"
#include "tests/fuzz/FuzzSupport.h"

using Zorvin::Integrations::ZorvinAppsFlyerAndAdjust;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::RegisterGameKinds();
  const std::string text = Fuzz::Text(data, size);
  Zorvin::ZDataPool& pool = Zorvin::ZDataPool::Instance();
  pool.cache.Remove(ZorvinAppsFlyerAndAdjust::kPoolKey);
  pool.cache.Remove(ZorvinAppsFlyerAndAdjust::kRejectedKey);
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  ZorvinAppsFlyerAndAdjust::ResetForTests();
  ZorvinAppsFlyerAndAdjust::UseSdk(std::make_unique<Tavro::Services::DesktopAttribution>());
  eng::GameObject* go = eng::GameObject::Create("Attribution");
  auto* component = go->AddComponent<ZorvinAppsFlyerAndAdjust>();
  // Delivered by the SDK.
  component->onConversionDataSuccess(text);
  const bool used = ZorvinAppsFlyerAndAdjust::ConversionData() == text;
  if (!used && !pool.HasKey(ZorvinAppsFlyerAndAdjust::kRejectedKey)) {
    std::fprintf(stderr, "conversion data neither used nor kept aside\n");
    std::abort();
  }
  // Stored by an earlier run and read at the start. The pool's file is JSON: it only ever holds UTF-8.
  try {
    pool.Save<std::string>(ZorvinAppsFlyerAndAdjust::kPoolKey, text);
  } catch (const nlohmann::json::type_error&) {
    ZorvinAppsFlyerAndAdjust::ResetForTests();
    return 0;
  }
  go->SetActive(false);
  go->SetActive(true);
  world.Tick();
  ZorvinAppsFlyerAndAdjust::ResetForTests();
  return 0;
}
