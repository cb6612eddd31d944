// Shared fixture pieces for the config and repository tests: a private data directory, a fake SDK
// clock, a clean data pool and repositories, and a captured debug log.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "tests/support/SdkTestSupport.h"

namespace Testing {
using namespace Zorvin;

/// Base fixture: UTC local time, a private data directory, a fake clock, an empty data pool, and
/// every config and repository cache forgotten (as in a new process with no stored file).
class SdkConfigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Forgets the repositories' and config classes' in-memory caches but keeps the pool: what the
  /// next process would see after the pool was saved.
  static void SimulateRestart();

  FakeClock clock;
  LogCapture log;
};

}  // namespace Testing
