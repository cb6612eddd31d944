// FrontEnd: the windowed program — an SDL2 window letterboxed to the 16:9 design resolution, the
// frame loop, application pause/focus/quit, sound, input routing, haptics and screenshots.
// Depends on SDL2 (+ mixer, ttf, image), the engine and app/Window.h.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "app/ProcessClock.h"
#include "app/Window.h"
#include "app/sdl/GamepadHaptics.h"
#include "app/sdl/InputRouter.h"
#include "app/sdl/Letterbox.h"
#include "app/sdl/Screenshot.h"
#include "app/sdl/SdlMixerDevice.h"
#include "app/sdl/SdlRenderer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISystem.h"

namespace tavro::app {
namespace {

using namespace Tavro::Desktop;

constexpr int kScreenshotWidth = 1280, kScreenshotHeight = 720;

InputBindings LoadBindings() {
  InputBindings defaults = InputBindings::Defaults();
  const std::string& dir = eng::Application::persistentDataPath();
  if (dir.empty()) return defaults;
  std::string file = (std::filesystem::path(dir) / InputBindings::kFileName).string();
  try {
    return InputBindings::LoadFile(file, defaults);
  } catch (const BindingsError& e) {
    // A broken remapping file must not lock the player out: report it and play with the defaults.
    eng::Debug::LogError(std::string(e.what()) + " (using the default keys)");
    std::fprintf(stderr, "tavro: %s (using the default keys)\n", e.what());
    return defaults;
  }
}

// The system language as an English name, from the locale variables (LC_ALL, LC_MESSAGES, LANG, as
// the C library orders them): "de_DE.UTF-8" is "German"; "C", "POSIX", unset or unlisted is "Unknown".
std::string SystemLanguageFromLocale() {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      locale = v;
      break;
    }
  if (!locale) return "Unknown";
  const std::string code(locale, std::strcspn(locale, "_.@"));
  static const std::pair<const char*, const char*> kLanguages[] = {
      {"en", "English"},    {"de", "German"}, {"fr", "French"},  {"es", "Spanish"},    {"it", "Italian"},
      {"pt", "Portuguese"}, {"nl", "Dutch"},  {"ru", "Russian"}, {"pl", "Polish"},     {"tr", "Turkish"},
      {"ja", "Japanese"},   {"ko", "Korean"}, {"zh", "Chinese"}, {"vi", "Vietnamese"}, {"id", "Indonesian"},
      {"th", "Thai"},       {"ar", "Arabic"}, {"sv", "Swedish"}, {"uk", "Ukrainian"},  {"cs", "Czech"}};
  for (const auto& [iso, english] : kLanguages)
    if (code == iso) return english;
  return "Unknown";
}

void FillWindowFacts(SDL_Window* window, SDL_Renderer* renderer) {
  eng::PlatformFacts& p = eng::Application::platform();
  p.headless = false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) p.gpu = info.name;
  int display = SDL_GetWindowDisplayIndex(window);
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
    p.screenWidth = mode.w;
    p.screenHeight = mode.h;
    // The game's start-up turns a target of -1 into this rate.
    p.screenRefreshRate = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  }
  float ddpi = 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) p.screenDpi = ddpi;
  p.cpu = SDL_GetPlatform();
  p.processorCount = SDL_GetCPUCount();
  p.systemMemoryMB = SDL_GetSystemRAM();
  p.systemLanguage = SystemLanguageFromLocale();
}

int DisplayRefreshRate(SDL_Window* window) {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

// The atlases the loaded objects' sprites show (shown or not yet on screen), each once.
std::vector<std::string> AtlasesOfScenes(const eng::World& world) {
  std::vector<std::string> names;
  for (const auto& go : world.objects())
    for (const auto& c : go->components())
      if (const auto* sprite = dynamic_cast<const eng::SpriteRenderer*>(c.get()))
        if (eng::SpriteRef ref = sprite->ShownFrame();
            ref && std::find(names.begin(), names.end(), ref.atlas->name) == names.end())
          names.push_back(ref.atlas->name);
  return names;
}

}  // namespace

bool WindowAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

void ShowFatalError(const std::string& message) {
  // Works without an open window; fails quietly where no display exists.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tavro", message.c_str(), nullptr);
}

bool RenderScreenshot(eng::World& world, const std::string& path) {
  EnsureAtlasesLoaded();
  auto* rs = world.GetOrAddSystem<eng::RenderSystem>();
  rs->Build();
  std::vector<unsigned char> rgb;
  if (!RenderToPixels(rs->drawList(), kScreenshotWidth, kScreenshotHeight, rgb)) return false;
  if (!WritePng(path, kScreenshotWidth, kScreenshotHeight, rgb)) {
    eng::Debug::LogError("cannot write " + path);
    return false;
  }
  return true;
}

int RunWindowed(eng::World& world, const Options& options, const FrameHook& beforeFrame, FrameStats* stats,
                const std::function<void()>& beforeClose) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "tavro: cannot start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // The software renderer draws into the window surface; SDL would otherwise present that surface
  // through a second, OpenGL renderer (a full-window texture upload and draw every frame, far more
  // work than the X server's shared-memory copy when there is no GPU). An explicit setting of the
  // hint in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("Tavro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "tavro: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 480, 270);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "tavro: cannot create a renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // The software renderer has no vsync of its own: SDL would imitate it with whole-millisecond sleeps
  // (about 62 frames a second for 60). The loop below paces it to the display's rate instead.
  if (std::string_view(info.name) == "software") {
    SDL_RenderSetVSync(renderer, 0);
    SDL_GetRendererInfo(renderer, &info);
  }
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  FillWindowFacts(window, renderer);

  if (audio) {
    auto mixer = std::make_unique<SdlMixerDevice>();
    if (mixer->ok()) eng::Audio::SetDevice(std::move(mixer));
  }
  EnsureAtlasesLoaded();
  auto* render = world.GetOrAddSystem<eng::RenderSystem>();
  GamepadHaptics haptics;
  eng::Haptics::SetBackend([&haptics](eng::HapticImpact i) { haptics.Impact(i); });
  InputRouter router(LoadBindings(), nullptr);
  {
    SdlRenderer draw(renderer);
    auto updateView = [&]() {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(renderer, &w, &h);
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      // Pointer events come in window coordinates, drawing happens in output pixels (high-DPI).
      router.SetView(ww, wh, Letterbox::Fit(ww, wh, eng::Camera::kDesignWidth, eng::Camera::kDesignHeight));
      return Letterbox::Fit(w, h, eng::Camera::kDesignWidth, eng::Camera::kDesignHeight);
    };
    Letterbox box = updateView();
    bool running = true, minimised = false, fullscreen = false;
    Uint64 pausedAt = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // --frames / --seconds end a windowed run too (e.g. to take a screenshot under Xvfb).
    long long framesRun = 0;
    double secondsRun = 0;
    FrameStats figures;
    bool sceneLoaded = false;
    const auto loadWatch =
        eng::SceneManager::sceneLoaded().Add([&sceneLoaded](const std::string&) { sceneLoaded = true; });
    Uint64 lastPresent = 0, steadySince = 0;
    bool steady = false;
    // Frames are paced to absolute deadlines, so the rate holds on average even though each sleep
    // ends a little late.
    Uint64 deadline = 0;
    while (running) {
      if (eng::UISystem* ui = eng::UISystem::Current()) router.SetPointerSpace(ui->screenSize().x, ui->screenSize().y);
      SDL_Event e;
      while (running && SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
          running = false;
        } else if (e.type == SDL_WINDOWEVENT) {
          switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
              if (!minimised) {
                minimised = true;
                pausedAt = SDL_GetPerformanceCounter();
                router.ReleaseAll();
                eng::Audio::device().SetPaused(true);
                world.SendApplicationPause(true);
              }
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
              if (minimised) {
                minimised = false;
                Uint64 now = SDL_GetPerformanceCounter();
                // As on a phone: no frames ran while minimised, but the clocks moved on.
                world.AdvanceSuspendedTime(static_cast<double>(now - pausedAt) / freq);
                last = now;
                eng::Audio::device().SetPaused(false);
                world.SendApplicationPause(false);
              }
              box = updateView();
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              router.ReleaseAll();
              world.SendApplicationFocus(false);
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              world.SendApplicationFocus(true);
              break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
              box = updateView();
              break;
            default:
              break;
          }
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                   (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
          fullscreen = !fullscreen;
          SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          box = updateView();
        } else if (!haptics.Handle(e)) {
          router.Handle(e);
        }
      }
      if (!running) break;
      if (minimised) {
        SDL_WaitEventTimeout(nullptr, 100);
        continue;
      }
      if (beforeFrame && !beforeFrame(framesRun + 1, secondsRun)) break;
      Uint64 now = SDL_GetPerformanceCounter();
      double dt = static_cast<double>(now - last) / freq;
      last = now;
      world.Tick(dt);
      if (eng::Application::quitRequested()) break;
      draw.Draw(render->drawList(), box);
      SDL_RenderPresent(renderer);
      const Uint64 presented = SDL_GetPerformanceCounter();
      if (figures.frames++ == 0) figures.firstFrameMs = MillisecondsSinceProcessStart();
      if (sceneLoaded) {
        // A scene was loaded in this frame: its art, texts and scaled copies are made now, before
        // its first frame, so no frame of play waits for an image or a glyph; the figures start
        // again after that frame.
        sceneLoaded = false;
        steady = false;
        draw.Preload(AtlasesOfScenes(world));
        render->Build();
        draw.Prepare(render->drawList(), box);
      } else if (!steady) {
        steady = true;
        steadySince = presented;
        figures.steadyFrames = 0;
        figures.worstMs = 0;
      } else {
        ++figures.steadyFrames;
        figures.worstMs = std::max(figures.worstMs, static_cast<double>(presented - lastPresent) * 1000.0 / freq);
        figures.steadySeconds = static_cast<double>(presented - steadySince) / freq;
      }
      lastPresent = presented;
      ++framesRun;
      secondsRun += dt;
      if ((options.frames && framesRun >= *options.frames) || (options.seconds && secondsRun >= *options.seconds))
        break;
      // Without vsync (software renderer) pace to the target rate (-1: the display's); with vsync
      // only a target below the display's rate needs pacing.
      const int display = DisplayRefreshRate(window);
      int fps = eng::Application::targetFrameRate();
      if (fps <= 0) fps = display;
      if (!vsync || fps < display) {
        const Uint64 frame = static_cast<Uint64>(freq / fps);
        const Uint64 after = SDL_GetPerformanceCounter();
        // A frame that ran over by more than a frame starts a new schedule instead of rushing to catch up.
        deadline = (deadline == 0 || after > deadline + frame) ? after + frame - std::min(frame, after - now)
                                                               : deadline + frame;
        if (after < deadline)
          std::this_thread::sleep_for(
              std::chrono::nanoseconds(static_cast<long long>(static_cast<double>(deadline - after) * 1e9 / freq)));
      } else {
        deadline = 0;
      }
    }
    eng::SceneManager::sceneLoaded().Remove(loadWatch);
    if (stats) *stats = figures;
  }
  int code = 0;
  if (!options.screenshot.empty() && !RenderScreenshot(world, options.screenshot)) {
    std::fprintf(stderr, "tavro: could not render a screenshot to %s\n", options.screenshot.c_str());
    code = 1;
  }
  if (beforeClose) beforeClose();
  eng::Haptics::SetBackend(nullptr);
  // Sources stop on the null device from here on (the quit that follows destroys them).
  eng::Audio::SetDevice(nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}

}  // namespace tavro::app
