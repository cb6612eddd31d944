// Analytics benchmarks: building and serialising one message, a 101-message flush to the collector
// on loopback, and enqueueing from 8 threads.
// bench-libs: sdk_analytics collector_lib
#include <filesystem>
#include <thread>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "CollectorServer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/analytics/ZorvinLogs.h"

namespace {

using namespace Zorvin;

// A private data directory and a collector on loopback as the endpoint; the debug log is off.
struct Env {
  Env() {
    // The process id in the name keeps two runs at the same time from sharing a database or
    // deleting each other's directory.
    dir = std::filesystem::temp_directory_path() / ("tavro-analytics-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::Application::SetPersistentDataPath(dir.string());
    eng::Debug::SetEnabled(false);
    store = std::make_unique<collector::CollectorStore>((dir / "bench.db").string());
    server = std::make_unique<collector::CollectorServer>(*store, collector::DefaultConfigAnswer());
    // Port 0 lets the system pick a free port, so the endpoint address can only be built once
    // Start has returned the real one.
    const int port = server->Start("127.0.0.1", 0);
    ZAnalyticsEndpoint::SetCommandLine("http://127.0.0.1:" + std::to_string(port));
    RegisterLogKinds();
  }
  ~Env() {
    // Teardown order matters: the server was built on a reference to the store, so it goes first,
    // and the directory holding bench.db goes last.
    server.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<collector::CollectorStore> store;
  std::unique_ptr<collector::CollectorServer> server;
};

void BM_BuildAndSerialiseMessage(benchmark::State& state) {
  Env env;
  for (auto _ : state) {
    // Built inside the loop, so constructing the message is timed along with the serialising.
    auto m = std::make_shared<ZLevelLog>(3, "DIFFICULTY_NORMAL", LevelStatus::Pass, LogSpan(40), std::nullopt);
    DataWrapper wrapper(*m);
    benchmark::DoNotOptimize(wrapper.ToJsonText());
  }
}
BENCHMARK(BM_BuildAndSerialiseMessage);

void BM_Flush101Messages(benchmark::State& state) {
  Env env;
  LogSendService& service = LogSendService::Instance();
  for (auto _ : state) {
    // Filling the queue is kept off the clock, so the time reported is that of FlushQueue alone.
    state.PauseTiming();
    for (int i = 0; i < 101; ++i) service.Enqueue(std::make_shared<ZPropertyLog>("p", "v", i, std::nullopt));
    state.ResumeTiming();
    service.FlushQueue();
  }
}
BENCHMARK(BM_Flush101Messages)->Unit(benchmark::kMillisecond);

void BM_EnqueueFrom8Threads(benchmark::State& state) {
  Env env;
  LogSendService& service = LogSendService::Instance();
  // One message is shared by all threads, which keeps message construction out of the measurement.
  auto message = std::make_shared<ZPropertyLog>("p", "v", 0, std::nullopt);
  for (auto _ : state) {
    // Starting and joining the eight threads is part of the timed work.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < 1000; ++i) service.Enqueue(message);
      });
    for (auto& t : threads) t.join();
  }
  // 8 threads times 1000 calls gives 8000 items per iteration, so 10 iterations count as 80,000.
  state.SetItemsProcessed(state.iterations() * 8000);
  // The loop never flushes, so what is still queued is dropped here before Env removes the
  // collector.
  service.waitingQueue.Clear();
}
BENCHMARK(BM_EnqueueFrom8Threads)->Unit(benchmark::kMicrosecond);

}  // namespace
