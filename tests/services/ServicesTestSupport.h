// Shared fixture of the services tests: a data directory of its own, stored settings, a headless
// world at 60 frames a second with the UI kinds registered, and a capture of the debug log.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "services/ServiceSettings.h"

namespace Testing {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dataDir = (std::filesystem::temp_directory_path() /
               ("tavro-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    eng::Application::SetPersistentDataPath(dataDir);
    eng::StoredSettings::Open(dataDir + "/settings.db");
    ::unsetenv(Tavro::Services::ServicesSettings::kEnvironmentVariable);
    static const bool registered = (eng::RegisterUIComponents(), true);
    (void)registered;
    eng::Debug::SetEnabled(true);
    eng::Debug::SetSink([this](eng::LogLevel, std::string_view text) { log.emplace_back(text); });
    world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
  }
  void TearDown() override {
    world.reset();
    eng::Debug::SetSink(nullptr);
    eng::StoredSettings::Close();
    std::filesystem::remove_all(dataDir);
  }

  /// Runs whole frames for `seconds` of the 60 Hz clock.
  void Run(double seconds) {
    for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) world->Tick();
  }
  /// Clicks a UI object by path as an input script does; fails the test with the reason otherwise.
  void Click(const std::string& path) {
    auto result = world->GetOrAddSystem<eng::UISystem>()->Click(path);
    ASSERT_TRUE(result.ok) << result.error;
  }
  bool CanClick(const std::string& path) { return world->GetOrAddSystem<eng::UISystem>()->Click(path).ok; }

  /// Lines of <data-dir>/services/<service>.jsonl.
  std::vector<std::string> Lines(const std::string& service) const {
    std::ifstream in(dataDir + "/services/" + service + ".jsonl");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  int LogCount(const std::string& part) const {
    int n = 0;
    for (const auto& l : log) n += l.find(part) != std::string::npos;
    return n;
  }

  std::string dataDir;
  std::vector<std::string> log;
  std::unique_ptr<eng::World> world;
};

}  // namespace Testing
