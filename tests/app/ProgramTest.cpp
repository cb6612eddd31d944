/*
 * Runs the built tavro binary as a child process and judges it from outside, by its exit code, its
 * printed text and the files it leaves. Each fixture test gets its own empty folder, and runs
 * share state only through the --data-dir they are given. What one run stored is therefore read
 * back by starting a second short run on the same folder with --dump and parsing the settings in
 * that JSON. The SIGTERM test spawns the binary itself, because it needs the process id while the
 * run is still going.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Returns the exit code, or -1 when the run did not exit normally, for instance when a signal
// ended it. The arguments pass through the shell, so they are split at spaces.
int RunTavro(const std::string& args) {
  const std::string cmd = std::string(TAVRO_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Outcome {
  int code = -1;
  std::string output;  // standard output and standard error
};
// Standard error joins standard output in one pipe, so a test can look for text without knowing
// which stream carried it. If the pipe cannot be opened, the code stays -1, which no test expects.
Outcome RunTavroCapturing(const std::string& args) {
  const std::string cmd = std::string(TAVRO_BINARY) + " " + args + " 2>&1";
  Outcome out;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  // Reads to the end before pclose, which waits for the child: a child blocked on a full pipe
  // would never end. The count n is passed on because the buffer has no terminating zero.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.output.append(buffer, n);
  const int status = ::pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// A missing file gives an empty string, not an error, so callers that compare contents must first
// check that there are any.
std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time in separate
    // processes out of each other's folders.
    dir = fs::temp_directory_path() / ("tavro-program-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an interrupted process could otherwise bring old
    // settings into this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Program, SameScriptAndSeedGiveByteIdenticalDumps) {
  std::ofstream(dir / "s.input") << "30 press MoveRight\n1s release MoveRight\n1.5s pause\n4s resume\n5s quit\n";
  // Each run gets its own data folder. With a shared one the second run would start from what the
  // first had stored, and the dumps could differ for that reason alone.
  for (const char* run : {"a", "b"}) {
    fs::create_directories(dir / run);
    const std::string args = "--headless --seed 7 --scene EngineTest --input " + (dir / "s.input").string() +
                             " --data-dir " + (dir / run).string() + " --dump " + (dir / run / "dump.json").string();
    ASSERT_EQ(RunTavro(args), 0);
  }
  const std::string a = ReadText(dir / "a" / "dump.json");
  // Two missing dumps would both read as empty and compare equal.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, ReadText(dir / "b" / "dump.json"));
  EXPECT_NE(a.find("\"scene\": \"EngineTest\""), std::string::npos);
}

TEST_F(Program, BadFlagsAndValuesExitWithTwo) {
  EXPECT_EQ(RunTavro("--headless --no-such-flag"), 2);
  EXPECT_EQ(RunTavro("--headless --level 80"), 2);
  EXPECT_EQ(RunTavro("--headless --frames abc"), 2);
  EXPECT_EQ(RunTavro("--headless --app-version 1.2"), 2);
  EXPECT_EQ(RunTavro("--headless --scene NoSuchScene"), 2);
  std::ofstream(dir / "bad.input") << "10 press Nothing\n";
  EXPECT_EQ(RunTavro("--headless --input " + (dir / "bad.input").string()), 2);
  // The counterpart to the cases above: valid flags exit with 0, so the 2s do not come from a
  // binary that fails whatever it is given.
  EXPECT_EQ(RunTavro("--headless --frames 5 --data-dir " + dir.string()), 0);
}

TEST_F(Program, BadFlagsSayWhatIsWrongAndWhatExists) {
  // The arguments of one bad call and the pieces of text that must all appear in its output.
  struct Case {
    const char* args;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"--level abc", {"--level", "'abc' is not a number"}},
      {"--level 99", {"no level 99", "levels: 0, 1, 2"}},
      {"--level -1", {"--level", "must be 0 or more"}},
      {"--seconds -1", {"--seconds", "must be positive, got '-1'"}},
      {"--seconds abc", {"--seconds", "'abc' is not a number"}},
      {"--frames 0", {"--frames", "must be positive"}},
      {"--frames 99999999999999999999999", {"--frames", "is too large"}},
      {"--scene Nope", {"no scene 'Nope'", "EngineTest", "RenderGallery"}},
      {"--no-such-flag", {"--no-such-flag", "usage: tavro", "tavro --help"}},
  };
  for (const Case& c : cases) {
    const Outcome out = RunTavroCapturing(std::string("--headless --data-dir ") + dir.string() + " " + c.args);
    EXPECT_EQ(out.code, 2) << c.args << "\n" << out.output;
    for (const std::string& text : c.said)
      EXPECT_NE(out.output.find(text), std::string::npos) << c.args << "\n" << out.output;
    // One problem and the usage, not a dump of numeric limits.
    EXPECT_LT(out.output.size(), 700u) << c.args << "\n" << out.output;
    // The largest double prints as about 1.8e+308, so this text would show that a raw range limit
    // had reached the user.
    EXPECT_EQ(out.output.find("e+308"), std::string::npos) << c.args;
  }
}

TEST_F(Program, HelpListsFlagsLevelsAndScenesAndVersionPrintsTheVersion) {
  const Outcome help = RunTavroCapturing("--help");
  EXPECT_EQ(help.code, 0);
  // The list of levels is matched as fixed text here and in the --level 99 case above, so adding a
  // level means changing both.
  for (const char* text : {"--headless", "--verbose", "--level", "Levels (--level N): 0, 1, 2", "EngineTest", "Init"})
    EXPECT_NE(help.output.find(text), std::string::npos) << text << "\n" << help.output;
  const Outcome version = RunTavroCapturing("--version");
  EXPECT_EQ(version.code, 0);
  // Compares the whole output, standard error included, so one extra line of any kind fails.
  EXPECT_EQ(version.output, std::string("tavro ") + TAVRO_APP_VERSION + "\n");
}

// The coins of the stored resource record, from the dump of a short run after `dir`'s runs.
int StoredCoins(const fs::path& dataDir) {
  const fs::path dump = dataDir / "after.json";
  // Reading the coins takes another run on the same folder, so the run being examined must have
  // ended first. Both a failed run and a missing record give -1, which cannot be mistaken for a
  // stored count of 0.
  if (RunTavro("--headless --frames 2 --data-dir " + dataDir.string() + " --dump " + dump.string()) != 0) return -1;
  const auto settings = nlohmann::json::parse(ReadText(dump))["settings"];
  if (!settings.contains("prkey_highest_level_Resource")) return -1;
  // The setting's value is a string that itself holds JSON, hence the second parse.
  return nlohmann::json::parse(settings["prkey_highest_level_Resource"].get<std::string>())["coin"].get<int>();
}

TEST_F(Program, SigtermEndsARunAsAQuitDoesWithinASecond) {
  // The sample of level 0 collects its first coins in the first two seconds.
  const std::string binary = TAVRO_BINARY;
  const std::string input = std::string(TAVRO_SOURCE_DIR) + "/docs/samples/Level0.input";
  const std::string data = (dir / "run").string();
  std::vector<std::string> args{binary,    "--headless", "--realtime", "--level", "0",
                                "--input", input,        "--data-dir", data};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must neither change nor go away before the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Spawned directly and not through a shell, so pid is the program's own and the SIGTERM below
  // reaches it and not a shell around it.
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));

  const auto signalled = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  // Polls without blocking, so a run that ignores the signal cannot hang the test. The five
  // seconds only guard against that; the limit under test is the one second checked after the
  // loop.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - signalled > std::chrono::seconds(5)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the run did not end after SIGTERM";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
  EXPECT_LT(seconds, 1.0);
  // A process that SIGTERM kills by default counts as signalled, not exited. Passing here means
  // the program caught the signal and returned by itself.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The quit ran: the SDK wrote its pool file, the log is closed with its lines, the coins are stored.
  EXPECT_TRUE(fs::exists(fs::path(data) / "data" / "Sdk" / "Data.txt"));
  EXPECT_NE(ReadText(fs::path(data) / "logs" / "tavro.log").find("ZFile init complete"), std::string::npos);
  // The baseline is a run of 60 frames on level 0 without input, in a folder of its own. The
  // interrupted run must have stored more coins than that, which shows that what it collected was
  // saved at the quit.
  const fs::path still = dir / "still";
  ASSERT_EQ(RunTavro("--headless --level 0 --frames 60 --data-dir " + still.string()), 0);
  const int before = StoredCoins(still);
  ASSERT_GT(before, 0);
  EXPECT_GT(StoredCoins(data), before);
}

TEST_F(Program, WhatComponentsStoreWhileTheyAreDestroyedAtQuitIsCommitted) {
  // The test scene's step counter stores its counts in OnDestroy: the quit must commit after the
  // destruction of everything.
  ASSERT_EQ(RunTavro("--headless --scene EngineTest --frames 30 --data-dir " + dir.string()), 0);
  // This run leaves out the test scene, so the counts in its dump are those the first run stored.
  ASSERT_EQ(RunTavro("--headless --frames 2 --data-dir " + dir.string() + " --dump " + (dir / "d.json").string()), 0);
  const auto settings = nlohmann::json::parse(ReadText(dir / "d.json"))["settings"];
  ASSERT_TRUE(settings.contains("EngineTest.frames")) << settings.dump();
  // The first frame ran in the first scene; the test scene took over after it.
  EXPECT_EQ(settings["EngineTest.frames"], 29);
  EXPECT_EQ(settings["EngineTest.steps"], 25);  // 0.5 s of 0.02 s steps, none in the first frame
}

}  // namespace
