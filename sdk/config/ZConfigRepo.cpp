// ZConfigRepo: one snapshot of the response with its derived maps, swapped as a whole on Save.
#include "sdk/config/ZConfigRepo.h"

#include <memory>
#include <mutex>

#include "sdk/config/ZConfigCore.h"

namespace Zorvin {
namespace {

struct Snapshot {
  ConfigResponse response;
  std::optional<OrderedJson> nonTest;
  std::optional<OrderedJson> testing;
};

std::mutex gConfigRepoMutex;
std::unique_ptr<Snapshot> gSnapshot;

// Class start: a first run stores an empty response, later runs read the stored one. Caller holds
// gConfigRepoMutex; the pool call takes only the pool's key lock, which never waits on gConfigRepoMutex.
Snapshot& Current() {
  if (!gSnapshot) {
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->response = ZDataPool::Instance().GetOrSet<ConfigResponse>(ZConfigRepo::kPoolKey, ConfigResponse{});
    gSnapshot = std::move(snapshot);
  }
  return *gSnapshot;
}

}  // namespace

ConfigResponse ZConfigRepo::Response() {
  std::lock_guard lock(gConfigRepoMutex);
  return Current().response;
}

OrderedJson ZConfigRepo::Configs() {
  std::lock_guard lock(gConfigRepoMutex);
  const auto& configs = Current().response.configs;
  return configs && configs->is_object() ? *configs : OrderedJson::object();
}

OrderedJson ZConfigRepo::NonTestConfigs() {
  std::lock_guard lock(gConfigRepoMutex);
  auto& s = Current();
  if (!s.nonTest) s.nonTest = s.response.NonTestConfigs();
  return *s.nonTest;
}

OrderedJson ZConfigRepo::TestingConfigs() {
  std::lock_guard lock(gConfigRepoMutex);
  auto& s = Current();
  if (!s.testing) s.testing = s.response.TestingConfigs();
  return *s.testing;
}

std::optional<std::string> ZConfigRepo::RunningAbTesting() {
  std::lock_guard lock(gConfigRepoMutex);
  return Current().response.runningAbTesting;
}

CampaignMetaMap ZConfigRepo::CampaignMeta() {
  std::lock_guard lock(gConfigRepoMutex);
  const auto& meta = Current().response.campaignMeta;
  return meta ? *meta : CampaignMetaMap{};
}

void ZConfigRepo::Save(const ConfigResponse& response) {
  auto snapshot = std::make_unique<Snapshot>();
  snapshot->response = response;
  {
    std::lock_guard lock(gConfigRepoMutex);
    gSnapshot = std::move(snapshot);
  }
  ZDataPool::Instance().Save<ConfigResponse>(kPoolKey, response);
}

void ZConfigRepo::ResetForTests() {
  std::lock_guard lock(gConfigRepoMutex);
  gSnapshot.reset();
}

}  // namespace Zorvin
