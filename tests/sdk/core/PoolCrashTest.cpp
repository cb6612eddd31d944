// A process killed at random moments while it saves a large pool always leaves a complete pool.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "sdk/core/Data/ZDataPool.h"
#include "tests/support/SdkTestSupport.h"

extern char** environ;

using namespace Zorvin;

TEST(PoolCrash, AKilledSaveLeavesTheOldOrTheNewPoolNeverATornOne) {
  Testing::TempDataDir dir;
  constexpr int kKeys = 10000;
  constexpr int kRuns = 25;
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayMicros(0, 40000);
  long lastGeneration = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string keys = std::to_string(kKeys);
    char* args[] = {const_cast<char*>(SDKCORE_POOL_WRITER), dir.path.data(), keys.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, SDKCORE_POOL_WRITER, &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char ready[6] = {0};
    ASSERT_EQ(read(out[0], ready, 6), 6) << "the writer did not finish its first save";
    close(out[0]);
    // The kill lands at a random point of some later save.
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

    // Read the file as the next start does: a complete pool of one generation.
    const std::string text = ZFile::ReadAll(dir.PoolPath());
    nlohmann::json pool;
    ASSERT_NO_THROW(pool = nlohmann::json::parse(text)) << "torn file of " << text.size() << " bytes";
    ASSERT_EQ(pool.size(), static_cast<std::size_t>(kKeys + 1));
    long generation = JsonUtil::FromJson<long>(pool["generation"].get<std::string>());
    EXPECT_GE(generation, lastGeneration);
    lastGeneration = generation;
    const std::string expected = JsonUtil::ToJson(std::string("value of generation ") + std::to_string(generation));
    int mismatched = 0;
    for (int i = 0; i < kKeys; ++i) mismatched += pool["key" + std::to_string(i)] != expected ? 1 : 0;
    ASSERT_EQ(mismatched, 0) << "a mix of generations";
  }
  // Temporary files of killed saves are cleared by the next start.
  Testing::LogCapture log;
  ZDataPool next;
  EXPECT_EQ(next.cache.Count(), static_cast<std::size_t>(kKeys + 1));
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(dir.PoolPath()).parent_path()))
    EXPECT_EQ(e.path().filename().string(), "Data.txt");
}
