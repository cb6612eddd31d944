// SDK core benchmarks: keyed Compute under contention, pool save/load with 10 000 keys, and one
// HTTP round trip on loopback.
// bench-libs: sdk_core PkgConfig::HTTPLIB fmt::fmt
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <httplib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "sdk/core/Actions/HttpRequest.h"
#include "sdk/core/Concurrent/ZConcurrentDict.h"
#include "sdk/core/Data/ZDataPool.h"

using namespace Zorvin;

namespace {
ZConcurrentDict<std::string, int>& SharedDict() {
  static ZConcurrentDict<std::string, int> dict;
  return dict;
}
const std::string kHotKey = "hot";

std::string BenchDir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sdkcore-bench-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    std::string made = mkdtemp(buffer.data());
    eng::Debug::SetEnabled(false);
    eng::Application::SetPersistentDataPath(made);
    ZFile::Init();
    return made;
  }();
  return dir;
}
}  // namespace

// Every thread increments the same key: the cost of the key lock under contention.
static void BM_ComputeHotKey(benchmark::State& state) {
  auto& dict = SharedDict();
  for (auto _ : state) dict.Compute(kHotKey, [](bool has, int v) { return has ? v + 1 : 1; });
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeHotKey)->Threads(1)->Threads(8)->UseRealTime();

// Every thread increments its own keys: operations on different keys should not wait on each other.
static void BM_ComputeDistinctKeys(benchmark::State& state) {
  auto& dict = SharedDict();
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back(fmt::format("t{}-{}", state.thread_index(), i));
  std::size_t i = 0;
  for (auto _ : state) {
    dict.Compute(keys[i++ & 63], [](bool has, int v) { return has ? v + 1 : 1; });
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeDistinctKeys)->Threads(1)->Threads(8)->UseRealTime();

static void FillPool(ZDataPool& pool) {
  for (int i = 0; i < 10000; ++i)
    pool.Save<std::string>("key" + std::to_string(i), "value number " + std::to_string(i));
}

// One full, durable save of a 10 000-key pool (serialise, write, flush, rename, flush the folder).
static void BM_PoolSave10k(benchmark::State& state) {
  BenchDir();
  ZDataPool pool("Bench/Save");
  FillPool(pool);
  for (auto _ : state) benchmark::DoNotOptimize(pool.SaveData());
}
BENCHMARK(BM_PoolSave10k)->Unit(benchmark::kMillisecond);

// Reading a 10 000-key pool file into a new pool (what the first use of the pool does).
static void BM_PoolLoad10k(benchmark::State& state) {
  BenchDir();
  {
    ZDataPool pool("Bench/Load");
    FillPool(pool);
    pool.SaveData();
  }
  for (auto _ : state) {
    ZDataPool loaded("Bench/Load");
    benchmark::DoNotOptimize(loaded.cache.Count());
  }
}
BENCHMARK(BM_PoolLoad10k)->Unit(benchmark::kMillisecond);

// One POST with a small JSON body to a loopback server and its answer (connection kept per thread).
static void BM_HttpRoundTripLoopback(benchmark::State& state) {
  httplib::Server server;
  // Small answers are sent at once instead of waiting for the client's delayed acknowledgement.
  server.set_tcp_nodelay(true);
  server.Post("/event", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("{\"ok\":" + std::to_string(req.body.size()) + "}", "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  HttpClient::GlobalInit();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/event";
  for (auto _ : state) {
    HttpRequest request;
    request.RequestType = HttpMethod::Post;
    request.URL = url;
    request.JsonBody = R"({"event":"z_sdk_level","level":3})";
    request.Timeout = std::chrono::seconds(5);
    request.Invoke();
    if (!request.Done()) state.SkipWithError(ExceptionMessage(request.Exception()).c_str());
  }
  server.stop();
  serving.join();
}
BENCHMARK(BM_HttpRoundTripLoopback)->Unit(benchmark::kMicrosecond);
