// The run's log file: a new tavro.log each run, the runs before kept as tavro.1.log .. tavro.4.log.
#include "app/LogFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"

namespace {
namespace fs = std::filesystem;

// A missing file reads as an empty string, so a log that was not kept fails the finds below
// instead of stopping the test.
std::string ReadLogFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(LogFile, EachRunStartsANewFileAndTheLastFourRunsAreKept) {
  const fs::path dir = fs::temp_directory_path() / ("tavro-logfile-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  eng::Debug::SetTerminalLevel(eng::LogLevel::Error);  // keep the test's output quiet
  // Seven runs are two more than fit: run 7 ends in tavro.log, runs 6 to 3 in tavro.1.log to
  // tavro.4.log, and runs 1 and 2 must be gone.
  for (int run = 1; run <= 7; ++run) {
    ASSERT_EQ(tavro::app::OpenRunLog(dir.string()), "");
    eng::Debug::Log("run " + std::to_string(run));
  }
  eng::Debug::CloseLogFile();
  eng::Debug::SetTerminalLevel(eng::LogLevel::Info);

  EXPECT_EQ(tavro::app::LogFilePath(dir.string()), (dir / "logs" / "tavro.log").string());
  const fs::path logs = dir / "logs";
  EXPECT_NE(ReadLogFile(logs / "tavro.log").find("run 7\n"), std::string::npos);
  for (int older = 1; older <= 4; ++older) {
    const std::string text = ReadLogFile(logs / ("tavro." + std::to_string(older) + ".log"));
    EXPECT_NE(text.find("run " + std::to_string(7 - older) + "\n"), std::string::npos) << older;
    // The next newer run must not be in the same file: tavro.1.log holds run 6 but not run 7.
    EXPECT_EQ(text.find("run " + std::to_string(8 - older) + "\n"), std::string::npos) << older;
  }
  EXPECT_FALSE(fs::exists(logs / "tavro.5.log"));
  // Counts every entry in the folder, so a stray file under another name fails too. kKeptLogs
  // includes the current tavro.log, which makes it five.
  EXPECT_EQ(std::distance(fs::directory_iterator(logs), fs::directory_iterator()), tavro::app::kKeptLogs);
  fs::remove_all(dir);
}

}  // namespace
