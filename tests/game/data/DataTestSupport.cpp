// Shared fixture of the game-data tests.
#include "tests/game/data/DataTestSupport.h"

#include <filesystem>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/store/StoredSettings.h"
#include "game/data/GameProgress.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ResourceCounter.h"

namespace Testing {
using namespace Tavro;

// Gives each game-data test its own directory, settings store, world and log capture, and supplies
// small design sheets to load. SetUp also clears what lives for the whole process: loaded
// progress, sheets, resource counts and the log queue, so one test cannot see another's leftovers.
// TearDown drops the world first, while the log capture and the store are still there for anything
// that ends with it.
DebugLines::DebugLines() {
  eng::Debug::SetEnabled(true);
  eng::Debug::SetSink([this](eng::LogLevel level, std::string_view text) {
    lines.emplace_back(text);
    levels.push_back(level);
  });
}
// The sink holds a pointer to this object, so it must be removed before the vectors go.
DebugLines::~DebugLines() { eng::Debug::SetSink(nullptr); }
int DebugLines::Count(const std::string& part) const {
  int n = 0;
  for (const auto& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

SerializableSet MakeSheets(int skins, int gifts) {
  SerializableSet set;
  for (int i = 0; i < skins; ++i) {
    SkinSheet s;
    s.id = i;
    s.skinName = "Skin" + std::to_string(i);
    set.Skin.push_back(s);
  }
  for (int i = 0; i < gifts; ++i) {
    GiftSheet g;
    g.id = i;
    g.itemType = 3;
    g.quantity = 10 * (i + 1);
    set.Gift.push_back(g);
  }
  return set;
}

void DataTest::SetUp() {
  static int counter = 0;
  // The process id separates test programs running side by side, and the counter separates tests
  // within one program.
  dataDir = (std::filesystem::temp_directory_path() /
             ("tavro-gamedata-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  eng::Application::SetPersistentDataPath(dataDir);
  eng::StoredSettings::Open(dataDir + "/settings.db");
  GameProgress::ForgetLoaded();
  Deserializer::Clear();
  log = std::make_unique<DebugLines>();
  world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
  Zorvin::ResourceCounter::Instance().countMap.Clear();
  Zorvin::LogSendService::Instance().waitingQueue.Clear();
}

void DataTest::TearDown() {
  world.reset();
  log.reset();
  eng::StoredSettings::Close();
  GameProgress::ForgetLoaded();
  Deserializer::Clear();
  std::filesystem::remove_all(dataDir);
}

// Only the store and the progress start over; the world, its objects and the sheets stay as they
// were.
void DataTest::Restart() {
  eng::StoredSettings::Close();
  eng::StoredSettings::Open(dataDir + "/settings.db");
  GameProgress::ForgetLoaded();
}

void DataTest::Frames(int n) {
  for (int i = 0; i < n; ++i) world->Tick();
}

}  // namespace Testing
