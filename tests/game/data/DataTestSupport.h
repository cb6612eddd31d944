// Shared fixture of the game-data tests: a private data directory with a fresh stored-settings file,
// a World at 1/60 s per frame, forgotten progress and sheets, and a captured debug log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/data/DesignSheets.h"

namespace Testing {
using namespace Tavro;

/// Captures debug-log lines while alive.
class DebugLines {
 public:
  DebugLines();
  ~DebugLines();
  int Count(const std::string& part) const;
  std::vector<std::string> lines;
  /// The level of each line.
  std::vector<eng::LogLevel> levels;
};

/// A set with `skins` skin records (ids 0..skins-1) and `gifts` gift records.
SerializableSet MakeSheets(int skins, int gifts);

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Commits and forgets everything loaded, as a new process would start.
  void Restart();
  void Frames(int n);

  std::string dataDir;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<DebugLines> log;
};

}  // namespace Testing
