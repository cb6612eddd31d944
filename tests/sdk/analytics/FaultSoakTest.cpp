// The fault soak: the collector turns between answering, errors, hangs and dropped connections while
// messages are produced from several threads and the game stops and continues; afterwards every
// message that the documented cap did not drop has arrived at least once, and no producer call ever
// waited on the network.
#include <cstdlib>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Core/ZGameObj.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"

namespace Testing {
using namespace Zorvin;
namespace {

using FaultSoak = AnalyticsTest;

TEST_F(FaultSoak, NothingPromisedIsLostAndTheFrameNeverWaits) {
  const char* env = std::getenv("TAVRO_SOAK_SECONDS");
  const double seconds = env ? std::atof(env) : 20.0;
  LogSendService& service = LogSendService::Instance();
  service.SetRequestTimeout(std::chrono::milliseconds(400));
  collector->server->SetHangTime(std::chrono::seconds(2));
  collector->server->SetFault(collector::FaultMode::Cycle);

  std::set<std::string> produced;
  std::mutex producedMutex;
  std::atomic<bool> running{true};
  std::atomic<long long> slowestEnqueueUs{0};
  // The flush worker: what the repeat action does, without waiting 15 seconds between runs.
  std::thread flusher([&] {
    while (running) {
      try {
        service.FlushQueue();
      } catch (...) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // The "frame": produce messages, stop and continue now and then, and time every call.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int frame = 0;
  while (std::chrono::steady_clock::now() < end) {
    const auto t0 = std::chrono::steady_clock::now();
    // Fewer messages per frame than the cap drains per successful flush, so the cap is not the
    // reason anything goes missing here (drops are checked separately below).
    if (frame % 4 == 0) {
      auto m = std::make_shared<ZPropertyLog>("soak", std::to_string(frame), 0, std::nullopt);
      {
        std::lock_guard lock(producedMutex);
        produced.insert(m->uuid);
      }
      m->Send();
    }
    if (frame % 150 == 75) ZGameObj::OnGameStop.Invoke(nullptr, EventArgs::Empty);
    if (frame % 150 == 100) ZGameObj::OnGameContinue.Invoke(nullptr, EventArgs::Empty);
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    slowestEnqueueUs = std::max<long long>(slowestEnqueueUs.load(), us);
    ++frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  // Settle: a continue brings back anything stored, and the collector answers again.
  ZGameObj::OnGameContinue.Invoke(nullptr, EventArgs::Empty);
  collector->server->SetFault(collector::FaultMode::None);
  const auto settleEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (service.waitingQueue.Count() > 0 && std::chrono::steady_clock::now() < settleEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  running = false;
  flusher.join();
  LogSendService::WaitForSingleSends(std::chrono::seconds(10));

  std::set<std::string> arrived;
  for (const auto& m : collector->Messages()) arrived.insert(MapOf(m)["uuid"].get<std::string>());
  std::size_t missing = 0;
  for (const auto& uuid : produced) missing += arrived.count(uuid) == 0;
  EXPECT_EQ(service.waitingQueue.DroppedCount(), 0u);
  EXPECT_EQ(missing, 0u) << produced.size() << " produced, " << arrived.size() << " distinct arrived";
  EXPECT_GT(collector->server->stats.faultErrors.load() + collector->server->stats.faultDrops.load() +
                collector->server->stats.faultHangs.load(),
            0);
  // A frame's analytics work (building, enqueueing, a stop's save) never waits for the network,
  // which hangs for two seconds here.
  EXPECT_LT(slowestEnqueueUs.load(), 500'000) << "slowest frame work " << slowestEnqueueUs.load() << " us";
  std::printf(
      "soak: %d frames, %zu produced, %zu distinct arrived, %zu stored rows, %ld errors, %ld hangs, %ld drops\n", frame,
      produced.size(), arrived.size(), collector->Messages().size(), collector->server->stats.faultErrors.load(),
      collector->server->stats.faultHangs.load(), collector->server->stats.faultDrops.load());
}

}  // namespace
}  // namespace Testing
