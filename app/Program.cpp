// The program's life: boot stages, the frame loop with scripted input, dump, screenshot, quit.
#include "app/Program.h"

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/Dump.h"
#include "app/InputScript.h"
#include "app/LogFile.h"
#include "app/ProcessClock.h"
#include "app/QuitSignal.h"
#include "app/ScriptPlayer.h"
#include "app/Starts.h"
#include "app/Window.h"
#include "engine/core/Core.h"

namespace tavro::app {
namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 10.0;

// Who the program is. The version is the build's (the project version in CMakeLists.txt);
// --app-version overrides it.
constexpr const char* kApplicationId = "com.tavro.game";
constexpr const char* kProductName = "Tavro";
constexpr const char* kBuildVersion = TAVRO_APP_VERSION;

void FillHeadlessFacts(const Options& o) {
  auto& p = eng::Application::platform();
  p.applicationId = kApplicationId;
  p.productName = kProductName;
  p.version = o.appVersion.empty() ? kBuildVersion : o.appVersion;
  // Fixed, documented values so that headless runs are reproducible (docs/engine.md).
  p.headless = true;
  p.os = "Linux (headless)";
  p.cpu = "Headless CPU";
  p.processorCount = 2;
  p.systemMemoryMB = 4096;
  p.gpu = "";
  p.screenWidth = 1920;
  p.screenHeight = 1080;
  p.screenDpi = 96.0f;
  p.screenRefreshRate = 60;
  p.systemLanguage = "English";
  p.deviceModel = "Headless";
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double PeakResidentMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One line for benchmarks: what the run presented (windowed) or ran (headless), and what it cost.
void PrintStats(const FrameStats* windowed, long long headlessFrames, double loopCpuSeconds) {
  const double cpu = ProcessCpuSeconds();
  const double wall = MillisecondsSinceProcessStart() / 1000.0;
  if (windowed) {
    const FrameStats& f = *windowed;
    const double fps = f.steadySeconds > 0 ? static_cast<double>(f.steadyFrames) / f.steadySeconds : 0.0;
    std::printf(
        "tavro-stats: frames=%lld steady_frames=%lld steady_seconds=%.2f fps=%.1f worst_ms=%.1f "
        "first_frame_ms=%.0f cpu_s=%.2f wall_s=%.2f cores=%.2f maxrss_mb=%.0f\n",
        f.frames, f.steadyFrames, f.steadySeconds, fps, f.worstMs, f.firstFrameMs, cpu, wall,
        wall > 0 ? cpu / wall : 0.0, PeakResidentMB());
  } else {
    std::printf(
        "tavro-stats: frames=%lld loop_cpu_s=%.3f cpu_per_frame_us=%.1f cpu_s=%.2f wall_s=%.2f maxrss_mb=%.0f\n",
        headlessFrames, loopCpuSeconds,
        headlessFrames > 0 ? loopCpuSeconds * 1e6 / static_cast<double>(headlessFrames) : 0.0, cpu, wall,
        PeakResidentMB());
  }
  std::fflush(stdout);
}

}  // namespace

int RunProgram(const Options& o) {
  CatchQuitSignals();
  const bool windowed = !o.headless && WindowAvailable();
  if (!o.headless && !windowed) std::fprintf(stderr, "tavro: no display found, running headless\n");
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "tavro: cannot create data directory %s: %s\n", o.dataDir.c_str(), ec.message().c_str());
      return 1;
    }
    eng::Application::SetPersistentDataPath(std::filesystem::absolute(o.dataDir).string());
  }
  FillHeadlessFacts(o);
  eng::Random::InitState(o.seed);

  std::vector<ScriptEvent> script;
  if (!o.input.empty()) {
    try {
      script = LoadInputScript(o.input, kHeadlessFrameTime);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "tavro: %s\n", e.what());
      return 2;
    }
  }

  eng::World world(eng::WorldSettings{windowed ? 0.0 : kHeadlessFrameTime});
  RegisterModules();
  if (auto error = CheckStartPlace(o); !error.empty()) {
    std::fprintf(stderr, "tavro: %s\n", error.c_str());
    return 2;
  }
  StartRunLog(eng::Application::persistentDataPath(), o.verbose);
  if (auto error = InstallSdk(o); !error.empty()) {
    std::fprintf(stderr, "tavro: %s\n", error.c_str());
    return 2;
  }
  // Every run goes through the first scene's start-up; a requested scene, level or map follows.
  const std::string next = !o.scene.empty() ? o.scene : o.level ? "Level" + std::to_string(*o.level) : "";

  try {
    eng::Application::RunStartHooks(eng::StartStage::BeforeSplashScreen);
    eng::Application::RunStartHooks(eng::StartStage::BeforeSceneLoad);
    if (!world.LoadSceneNow(FirstSceneName())) return 1;
    eng::Application::RunStartHooks(eng::StartStage::AfterSceneLoad);
    // Loads happen at the end of the first frame, after the first scene's Start.
    if (!next.empty()) {
      eng::SceneManager::LoadScene(next);
    } else if (!o.map.empty()) {
      if (LoadStartScene(o).empty()) return 1;
    }

    if (windowed) {
      // The script plays on the run's own clock: real frame times, so its seconds are wall seconds.
      ScriptPlayer player(std::move(script), kHeadlessFrameTime);
      player.source = o.input;
      ConnectScriptToUI(player);
      FrameHook beforeFrame = [&](long long nextFrame, double& seconds) {
        return player.DeliverDue(world, nextFrame, seconds) && !player.paused();
      };
      FrameStats figures;
      // The window's own handlers turn SIGINT and SIGTERM into a window quit from here on.
      ReleaseQuitSignals();
      // The dump is written before the sound device closes: its audio section reports that device.
      bool dumped = false;
      auto writeDump = [&] {
        if (!o.dump.empty()) WriteDump(o.dump);
        dumped = true;
      };
      const int code = QuitSignalled() ? 0 : RunWindowed(world, o, beforeFrame, &figures, writeDump);
      if (o.stats) PrintStats(&figures, 0, 0);
      if (!dumped) writeDump();
      world.SendApplicationQuit();
      world.DestroyAllObjects();
      CommitAtQuit();
      return code;
    }

    ScriptPlayer player(std::move(script), kHeadlessFrameTime);
    player.source = o.input;
    ConnectScriptToUI(player);
    double limitSeconds = o.seconds ? *o.seconds : kDefaultHeadlessSeconds;
    if (!o.seconds && !o.frames && player.LastEventTime() + 1.0 > limitSeconds)
      limitSeconds = player.LastEventTime() + 1.0;
    double scriptTime = 0;
    long long frame = 0;
    auto wallStart = std::chrono::steady_clock::now();
    const double loopCpuStart = ProcessCpuSeconds();
    for (;;) {
      if (o.frames ? frame >= *o.frames : scriptTime >= limitSeconds - 1e-9) break;
      if (!player.DeliverDue(world, frame + 1, scriptTime)) break;
      if (player.paused()) break;  // the script ends paused: no more frames run
      world.Tick();
      ++frame;
      scriptTime += kHeadlessFrameTime;
      if (eng::Application::quitRequested() || QuitSignalled()) break;
      if (o.realtime) {
        std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(scriptTime)));
      }
    }
    if (o.stats) PrintStats(nullptr, frame, ProcessCpuSeconds() - loopCpuStart);
    if (!o.screenshot.empty() && !RenderScreenshot(world, o.screenshot)) {
      std::fprintf(stderr, "tavro: could not render a screenshot to %s\n", o.screenshot.c_str());
      return 1;
    }
    if (!o.dump.empty()) WriteDump(o.dump);
    // Quit: the notification, then the destruction of everything (components save what they
    // hold), then the stored settings are committed.
    world.SendApplicationQuit();
    world.DestroyAllObjects();
    CommitAtQuit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavro: %s\n", e.what());
    // The windowed game shows what stopped it; nothing was written.
    if (windowed) ShowFatalError(e.what());
    return 1;
  }
  return 0;
}

}  // namespace tavro::app
