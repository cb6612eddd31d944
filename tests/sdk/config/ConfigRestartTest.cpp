// Two real processes on one data directory: what the first run stored in the pool file is what the
// second run's request sends back.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "sdk/config/ConfigJson.h"
#include "tests/sdk/config/LoopbackGateway.h"

extern char** environ;

namespace Testing {
using namespace Zorvin;
namespace {

// Runs the run program with its arguments and gives back its standard output (empty on failure).
std::string RunOnce(const std::string& dataDir, const std::string& gateway) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = SDK_CONFIG_RUN_PROGRAM;
  char* args[] = {program.data(), const_cast<char*>(dataDir.c_str()), const_cast<char*>(gateway.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (rc == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string{};
}

TEST(ConfigRestart, TheStoredResponseIsSentBackInTheNextProcesssRequest) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tavro-sdkconfig-restart-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Testing::LoopbackGateway gateway;

  // 1. First run: the gateway assigns an A/B test.
  gateway.Answer(200, R"({"runningAbTesting":"exp_3","abTestingFields":["speed"],
                          "campaignMeta":{"launch":true},"configs":{"speed":1.5,"other":2}})");
  OrderedJson first = OrderedJson::parse(RunOnce(dir.string(), gateway.BaseAddress()));
  EXPECT_EQ(first["initState"], "Succeed");
  EXPECT_EQ(first["updateFromNet"], "Succeed");
  EXPECT_EQ(first["abTestingString"], "speed:1.5");
  EXPECT_EQ(first["sessionId"], 1);
  EXPECT_TRUE(fs::exists(dir / "data" / "Sdk" / "Data.txt"));

  // 2. Second run, gateway down: the request carries the stored test, and its values stay in force.
  gateway.Answer(503, "maintenance");
  OrderedJson second = OrderedJson::parse(RunOnce(dir.string(), gateway.BaseAddress()));
  EXPECT_EQ(second["initState"], "Succeed");
  EXPECT_EQ(second["updateFromNet"], "Failed");
  EXPECT_EQ(second["abTestingString"], "speed:1.5");
  EXPECT_EQ(second["sessionId"], 2);

  auto bodies = gateway.Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  OrderedJson request1 = OrderedJson::parse(bodies[0]);
  OrderedJson request2 = OrderedJson::parse(bodies[1]);
  EXPECT_TRUE(request1["runningAbTesting"].is_null());
  EXPECT_EQ(request2["runningAbTesting"], "exp_3");
  EXPECT_EQ(request2["abTestingConfigs"].dump(), R"({"speed":1.5})");
  EXPECT_EQ(request2["campaignMeta"].dump(), R"({"launch":true})");
  EXPECT_EQ(request2["properties"]["deviceId"], request1["properties"]["deviceId"]);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace Testing
