// Shared pieces of the fuzz harnesses.
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimatorAssets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioKinds.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/render/RenderKinds.h"
#include "engine/res/AssetError.h"
#include "engine/res/Resources.h"
#include "engine/res/TiledLevel.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/UIComponents.h"
#include "game/controller/ControllerModule.h"
#include "game/data/DataModule.h"
#include "game/enemies/EnemiesModule.h"
#include "game/ui/UiModule.h"
#include "game/world/WorldModule.h"

namespace Fuzz {

// Set-up shared by the fuzz entry points, which run many times in one process: one-time steps sit
// in function-local statics, so only the first call does the work. RegisterGameKinds leads to
// QuietLogs and UseScratchDataDir, and the latter to ScratchDir, while WriteFile and BuildThenRun
// act on every call. TAVRO_FUZZ_LOG is read once; set to any value, even an empty one, it leaves
// the log sink as it was.
void QuietLogs() {
  static const bool done = [] {
    if (std::getenv("TAVRO_FUZZ_LOG") == nullptr) eng::Debug::SetSink([](eng::LogLevel, std::string_view) {});
    return true;
  }();
  (void)done;
}

const std::string& ScratchDir() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const std::string* dir = [] {
    // The process id keeps fuzzers that run side by side out of each other's folder, for example
    // tavro-fuzz-4711 for process 4711.
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("tavro-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    auto* made = new std::string(path.string());
    // atexit takes a plain function pointer, so the lambda cannot capture the path and asks
    // ScratchDir() again, which by then returns the finished pointer. An abort skips exit
    // handlers, so the folder then stays behind.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return made;
  }();
  return *dir;
}

void WriteFile(const std::string& path, std::string_view text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows in
  // the stream state tested next.
  out.close();
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

void UseScratchDataDir() {
  static const bool done = [] {
    const std::string data = ScratchDir() + "/data";
    std::filesystem::create_directories(data);
    eng::Application::SetPersistentDataPath(data);
    return true;
  }();
  (void)done;
}

void RegisterGameKinds() {
  static const bool done = [] {
    QuietLogs();
    UseScratchDataDir();
    eng::StoredSettings::Open(ScratchDir() + "/data/settings.db");
    eng::RegisterPhysicsKinds();
    eng::RegisterAnimatorAssets();
    eng::RegisterRenderKinds();
    eng::RegisterAudioKinds();
    eng::RegisterUIComponents();
    Tavro::RegisterFeedbackKinds();
    Tavro::RegisterDataKinds();
    Tavro::RegisterControllerKinds();
    Tavro::RegisterWorldKinds();
    Tavro::RegisterEnemyKinds();
    // A harness that needs other roots must set them after its first call here, or this line would
    // replace them.
    eng::Resources::SetRoots({TAVRO_SOURCE_DIR "/assets/resources"});
    eng::TiledLevel::SetLevelFolder(TAVRO_SOURCE_DIR "/assets/levels");
    eng::Audio::SetDevice(nullptr);
    return true;
  }();
  (void)done;
}

void BuildThenRun(const std::function<void()>& build, int frames) {
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  try {
    build();
  } catch (const eng::AssetError& e) {
    if (e.file().empty()) {
      std::fprintf(stderr, "asset error without a file: %s\n", e.what());
      std::abort();
    }
    return;
  }
  // These ticks run outside the try, so an AssetError raised while running is not taken for a
  // refusal and leaves the function.
  for (int i = 0; i < frames; ++i) world.Tick();
}

}  // namespace Fuzz
