// Costs on the hot paths that analytics messages take for every message: the cached typed record
// (one hot key of the record cache) and the cached A/B string, from one and from eight threads.
// bench-libs: sdk_config
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZorvinConfig.h"

namespace {

struct BenchConfig : Zorvin::ZorvinConfig {
  bool zCoreAnalyticShouldNotSendLogToServer = false;
  int batchSize = 20;
  std::string endpoint = "default";
  ZORVIN_CONFIG_FIELDS(zCoreAnalyticShouldNotSendLogToServer, batchSize, endpoint)
};

void Prepare() {
  static bool done = [] {
    auto dir = std::filesystem::temp_directory_path() / "tavro-sdkconfig-bench";
    std::filesystem::create_directories(dir);
    eng::Application::SetPersistentDataPath(dir.string());
    Zorvin::ConfigResponse response = Zorvin::ConfigResponse::Parse(
        R"({"runningAbTesting":"t","abTestingFields":["a","b"],"configs":{"a":1,"b":"x","batchSize":40}})");
    Zorvin::ZConfigRepo::Save(response);
    return true;
  }();
  (void)done;
}

void BM_InstanceCachedRecord(benchmark::State& state) {
  Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(Zorvin::ZorvinConfig::Instance<BenchConfig>());
}
BENCHMARK(BM_InstanceCachedRecord)->Threads(1)->Threads(8)->UseRealTime();

void BM_AbTestingStringCached(benchmark::State& state) {
  Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(Zorvin::ZorvinConfig::AbTestingString());
}
BENCHMARK(BM_AbTestingStringCached)->Threads(1)->Threads(8)->UseRealTime();

void BM_CreateInstanceFromStoredConfig(benchmark::State& state) {
  Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(Zorvin::ZorvinConfig::CreateInstance<BenchConfig>());
}
BENCHMARK(BM_CreateInstanceFromStoredConfig);

}  // namespace
