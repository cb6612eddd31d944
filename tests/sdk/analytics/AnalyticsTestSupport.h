// Shared fixture of the analytics tests: a private data directory, a fake SDK clock, a clean data
// pool and repositories, the collector's server on loopback as the analytics endpoint, and a
// captured debug log.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CollectorServer.h"
#include "CollectorStore.h"
#include "engine/core/Debug.h"
#include "sdk/core/Data/JsonUtil.h"
#include "tests/support/SdkTestSupport.h"

namespace Testing {
using namespace Zorvin;

/// A collector on loopback with its own database file.
class LoopbackCollector {
 public:
  LoopbackCollector();
  ~LoopbackCollector();
  std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port); }
  std::vector<collector::StoredMessage> Messages() const { return store->All(); }

  std::string dbFile;
  std::unique_ptr<collector::CollectorStore> store;
  std::unique_ptr<collector::CollectorServer> server;
  int port = 0;
};

/// Base fixture: UTC local time, a private data directory, a fake clock, an empty pool, fresh
/// repositories and config caches, an empty send queue, and a collector as the endpoint.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Forgets in-memory caches but keeps the pool (what the next process would see).
  static void SimulateRestart();
  /// Stores a config answer with an A/B test "ab_test_1" on the field "difficultyRamp".
  static void StoreAbConfig(bool disableSingleSends = false);

  FakeClock clock;
  LogCapture log;
  std::unique_ptr<LoopbackCollector> collector;
};

/// The decoded map of a stored message.
inline const Json& MapOf(const collector::StoredMessage& m) { return m.envelope.map; }

}  // namespace Testing
