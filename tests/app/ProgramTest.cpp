#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

int RunTavro(const std::string& args) {
  const std::string cmd = std::string(TAVRO_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tavro-program-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Program, SameScriptAndSeedGiveByteIdenticalDumps) {
  std::ofstream(dir / "s.input") << "30 press MoveRight\n1s release MoveRight\n1.5s pause\n4s resume\n5s quit\n";
  for (const char* run : {"a", "b"}) {
    fs::create_directories(dir / run);
    const std::string args = "--headless --seed 7 --scene EngineTest --input " + (dir / "s.input").string() + " --data-dir " +
                             (dir / run).string() + " --dump " + (dir / run / "dump.json").string();
    ASSERT_EQ(RunTavro(args), 0);
  }
  const std::string a = Read(dir / "a" / "dump.json");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, Read(dir / "b" / "dump.json"));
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
  EXPECT_EQ(RunTavro("--headless --frames 5 --data-dir " + dir.string()), 0);
}

TEST_F(Program, WhatComponentsStoreWhileTheyAreDestroyedAtQuitIsCommitted) {
  // The test scene's step counter stores its counts in OnDestroy: the quit must commit after the
  // destruction of everything.
  ASSERT_EQ(RunTavro("--headless --scene EngineTest --frames 30 --data-dir " + dir.string()), 0);
  ASSERT_EQ(RunTavro("--headless --frames 2 --data-dir " + dir.string() + " --dump " + (dir / "d.json").string()), 0);
  const auto settings = nlohmann::json::parse(Read(dir / "d.json"))["settings"];
  ASSERT_TRUE(settings.contains("EngineTest.frames")) << settings.dump();
  // The first frame ran in the first scene; the test scene took over after it.
  EXPECT_EQ(settings["EngineTest.frames"], 29);
  EXPECT_EQ(settings["EngineTest.steps"], 25);  // 0.5 s of 0.02 s steps, none in the first frame
}

}  // namespace
