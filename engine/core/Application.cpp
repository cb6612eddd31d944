// Application-wide state: platform facts, data directory, start hooks, quit and focus flags.
#include "engine/core/Application.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Debug.h"

namespace eng::Application {
namespace {
// Holds the application's global state in one function-local static that the free functions read
// and write. Because it is built on first use, start hooks can be registered even from static
// initialisers. The quit, focus and pause flags are plain storage here: setting one triggers
// nothing by itself.
struct State {
  PlatformFacts facts;
  std::string dataPath;
  std::map<StartStage, std::vector<std::function<void()>>> hooks;
  std::map<StartStage, bool> ran;
  int targetFps = -1;
  bool quit = false;
  bool focused = true;
  bool paused = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

PlatformFacts& platform() { return S().facts; }

const std::string& persistentDataPath() {
  auto& s = S();
  // Worked out once, unless SetPersistentDataPath has supplied a path. A variable that is set but
  // empty counts as unset; with only HOME=/home/u the base is /home/u/.local/share.
  if (s.dataPath.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = xdg && *xdg     ? std::filesystem::path(xdg)
                                 : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                                 : std::filesystem::temp_directory_path();
    s.dataPath = (base / "tavro").string();
  }
  std::error_code ec;
  // Runs on every call, so a directory deleted meanwhile is created again. A failure is logged and
  // the path is still returned.
  std::filesystem::create_directories(s.dataPath, ec);
  if (ec) Debug::LogError("cannot create the data directory " + s.dataPath + ": " + ec.message());
  return s.dataPath;
}

void SetPersistentDataPath(std::string path) { S().dataPath = std::move(path); }

void RegisterStartHook(StartStage stage, std::function<void()> hook) { S().hooks[stage].push_back(std::move(hook)); }

void RunStartHooks(StartStage stage) {
  auto& s = S();
  if (s.ran[stage]) return;
  // Set before the hooks run, so a hook that calls RunStartHooks for the same stage returns at
  // once instead of recursing.
  s.ran[stage] = true;
  auto hooks = s.hooks[stage];  // hooks may register more hooks for later stages
  for (auto& h : hooks) h();
}

void ClearStartHooks() {
  S().hooks.clear();
  // Forgetting which stages ran lets them run again with newly registered hooks.
  S().ran.clear();
}

int targetFrameRate() { return S().targetFps; }
void SetTargetFrameRate(int fps) { S().targetFps = fps; }
bool quitRequested() { return S().quit; }
void Quit() { S().quit = true; }
void ResetQuit() { S().quit = false; }
bool isFocused() { return S().focused; }
bool isPaused() { return S().paused; }

// Kept in sync by World::SendApplicationPause/Focus.
void SetFocusedFlag(bool f) { S().focused = f; }
void SetPausedFlag(bool p) { S().paused = p; }

}  // namespace eng::Application
