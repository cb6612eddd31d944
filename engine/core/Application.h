// Application: platform facts, the persistent data directory, start hooks and application state.
// Depends on the standard library only; the front end (or headless defaults) fills the facts.
#pragma once

#include <functional>
#include <string>

namespace eng {

/// Facts about the device and the build that the SDK and the game read. The program sets who it is
/// (id, name, version) at start-up, the desktop front end fills the device facts from the system, and
/// headless runs use fixed, documented values (see docs/engine.md). The engine knows no application:
/// the id, name and version are empty until the program sets them.
struct PlatformFacts {
  std::string applicationId;  ///< reverse-domain id of the application
  std::string productName;    ///< the application's display name
  std::string version;        ///< X.Y.Z of the build
  std::string os = "Linux";   ///< operating system name and version
  std::string deviceModel = "Desktop";
  std::string cpu = "Unknown";  ///< processor model name
  int processorCount = 1;
  int systemMemoryMB = 0;
  std::string gpu = "";                    ///< renderer name; empty without a renderer
  int screenWidth = 1280;                  ///< pixels
  int screenHeight = 720;                  ///< pixels
  float screenDpi = 96.0f;                 ///< dots per inch
  int screenRefreshRate = 60;              ///< the display's refresh rate, Hz (60 when it does not say)
  std::string systemLanguage = "English";  ///< English language name; "Unknown" when unset
  std::string deviceUniqueIdentifier;      ///< random id made once per install (see docs)
  std::string machineId;                   ///< the OS's machine identity, empty if none
  bool headless = true;
  bool internetReachable = true;  ///< whether the device reports any internet connection
};

/// Stages at which start hooks run (in this order) when the program boots.
enum class StartStage { BeforeSplashScreen, BeforeSceneLoad, AfterSceneLoad };

/// Application-wide state. Main thread only unless noted.
namespace Application {
/// The platform facts (filled once at start-up; safe to read from any thread afterwards).
PlatformFacts& platform();
/// The persistent data directory (created on demand); safe to read from any thread after start-up.
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);
/// Registers a hook to run at a start stage; hooks of one stage run in registration order.
void RegisterStartHook(StartStage stage, std::function<void()> hook);
/// Runs (once) every hook registered for the stage.
void RunStartHooks(StartStage stage);
/// Forgets every hook (tests).
void ClearStartHooks();
/// Frame rate the front end aims for (-1: the display's rate).
int targetFrameRate();
void SetTargetFrameRate(int fps);
/// True after Quit() was requested; the front end ends the loop at the end of the frame.
bool quitRequested();
/// Asks the program to quit at the end of this frame (OnApplicationQuit runs first).
void Quit();
/// Resets quit state (tests, new World).
void ResetQuit();
/// Whether the application currently has focus / is paused (minimised).
bool isFocused();
bool isPaused();
/// Updated by the World when it sends focus/pause notifications.
void SetFocusedFlag(bool focused);
void SetPausedFlag(bool paused);
}  // namespace Application

}  // namespace eng
