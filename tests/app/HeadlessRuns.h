// Tests that run the program itself headless (TAVRO_BINARY) against a data directory of their own,
// with the ad stand-in filling every request quickly and 2-second videos, so a script's clicks on the
// ad overlay land at known times.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline constexpr const char* kFastAdsServicesJson = R"({
  "ads": {
    "seed": 7,
    "rewarded": {"fill_rate": 1, "failure_rate": 0, "load_delay": 0.5, "video_length": 2},
    "interstitial": {"fill_rate": 1, "failure_rate": 0, "load_delay": 0.5, "video_length": 2, "close_after": 1},
    "banner": {"fill_rate": 1, "failure_rate": 0, "load_delay": 0.5}
  },
  "consent": {"required": true, "update_delay": 0.25}
})";

/// A folder of this test process (`dir`), data directories in it with the fast ads' services.json,
/// and headless runs of the program with the outside endpoints' environment cleared.
class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    dir = std::filesystem::temp_directory_path() / ("tavro-" + suite + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path DataDir(const std::string& name) {
    const std::filesystem::path data = dir / name;
    std::filesystem::create_directories(data);
    std::ofstream(data / "services.json") << kFastAdsServicesJson;
    return data;
  }
  static std::string Command(const std::filesystem::path& data, const std::string& args) {
    return std::string("env -u TAVRO_SERVICES_JSON -u TAVRO_CONFIG_URL -u TAVRO_ANALYTICS_URL ") + TAVRO_BINARY +
           " --headless --seed 1 --data-dir " + data.string() + " " + args;
  }
  /// One headless run to its end, its output in `<data>/run.log`; returns the exit code.
  int Run(const std::filesystem::path& data, const std::string& args) {
    const std::string cmd = Command(data, args) + " >" + (data / "run.log").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir;
};

}  // namespace Testing
