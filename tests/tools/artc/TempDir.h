// A fresh folder per test under the system temp folder, removed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The folder is named after the running test, so create it inside a test body; two alive in one
// test would share and wipe the same folder.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _path =
        std::filesystem::temp_directory_path() / ("artc_" + std::string(info->test_suite_name()) + "_" + info->name());
    // Clears what an interrupted earlier run left behind.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempDir() { std::filesystem::remove_all(_path); }

  std::string Path(const std::string& name) const { return (_path / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }

 private:
  std::filesystem::path _path;
};
