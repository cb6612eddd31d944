#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/CollectorProcess.h"

namespace {

namespace fs = std::filesystem;

using Testing::CaptureOutput;
using Testing::CollectorProcess;

TEST(EndToEnd, AHeadlessRunWithAPauseSendsSessionFlowAndRetentionMessagesToTheCollector) {
  const fs::path dir = fs::temp_directory_path() / ("tavro-e2e-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    CollectorProcess collector(dir / "collector.db");
    ASSERT_FALSE(collector.url.empty()) << "the collector did not start";
    std::ofstream(dir / "run.input") << "5s pause\n12s resume\n20s focus-lost\n21s focus-gained\n40s quit\n";
    const std::string run = std::string(TAVRO_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --input " + (dir / "run.input").string() + " --analytics-url " + collector.url +
                            " --config-url " + collector.url + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
  }
  const std::string shown =
      CaptureOutput(std::string(COLLECTOR_BINARY) + " show --db " + (dir / "collector.db").string());
  // Session and flow messages go out at once on the single path.
  EXPECT_NE(shown.find("z_sdk_session_data"), std::string::npos) << shown;
  EXPECT_NE(shown.find("z_sdk_flow_data"), std::string::npos) << shown;
  // The retention message rides the 15 s batch flush, which runs on a worker in real time while the
  // headless frames race ahead: it has either arrived or was kept in the data pool at the quit for the
  // next run (at least once, never lost).
  if (shown.find("z_sdk_retention_data") == std::string::npos) {
    std::ifstream poolFile(dir / "data" / "data" / "Sdk" / "Data.txt");
    std::stringstream pool;
    pool << poolFile.rdbuf();
    EXPECT_NE(pool.str().find("ZRetentionLog"), std::string::npos)
        << "the retention message neither arrived nor was kept for the next run:\n"
        << shown;
  }
  fs::remove_all(dir);
}

}  // namespace
