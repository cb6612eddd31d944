// The program's module list and the wiring between modules (script verbs to the UI, the first scene,
// the --map start). Every module is part of every build.
#include "app/Modules.h"

#include <array>

#include "app/Program.h"
#include "app/ScriptPlayer.h"
#include "app/TestScene.h"
#include "app/sdl/Gallery.h"
#include "engine/anim/AnimatorAssets.h"
#include "engine/audio/AudioKinds.h"
#include "engine/core/Core.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/render/RenderKinds.h"
#include "engine/res/Instantiate.h"
#include "engine/res/TiledLevel.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/RecyclingScroller.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/GameModule.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/analytics/ZorvinAnalytics.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigInit.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Core/ExecState.h"
#include "sdk/core/Core/ZorvinCore.h"
#include "sdk/core/Core/ZorvinMain.h"

namespace tavro::app {

namespace {

void RegisterUiKinds() {
  eng::RegisterUIComponents();
  eng::RecyclingScroller::SetCellFactory(
      [](eng::GameObject* cellTemplate, eng::Transform* parent) { return eng::Instantiate(cellTemplate, parent); });
}

void RegisterSettingsSection() {
  eng::Diagnostics::RegisterSection("settings", [] { return eng::StoredSettings::ToJson(); });
}

// The SDK is one module of three libraries: its core, remote config and analytics.
std::string InstallSdkModule(const Options& o) {
  static bool installed = false;
  if (!installed) {
    installed = true;
    Zorvin::InstallCoreStartHooks();
    Zorvin::ZConfigInit::RegisterWithSdk();
    Zorvin::InstallAnalyticsStartHooks();
  }
  try {
    Zorvin::ZAnalyticsEndpoint::SetCommandLine(o.analyticsUrl);
  } catch (const std::exception& e) {
    return std::string("--analytics-url: ") + e.what();
  }
  try {
    Zorvin::ZConfigEndpoint::SetCommandLine(o.configUrl);
  } catch (const std::exception& e) {
    return std::string("--config-url: ") + e.what();
  }
  eng::Diagnostics::RegisterSection("sdk", [] {
    nlohmann::json sdk;
    sdk["start"] = Zorvin::ToString(Zorvin::ZorvinMain::InitState);
    sdk["config"] = Zorvin::ToString(Zorvin::ZorvinConfig::UpdateFromNet());
    // The queue's counts are left out: the periodic flushes run on workers on the wall clock, so
    // they differ between identical runs.
    return sdk;
  });
  return {};
}

void SaveSettings() { eng::StoredSettings::Save(); }

// Work in flight gets a moment, then requests still waiting are cancelled (what they carried stays
// stored) and every SDK thread is joined before the program's statics go.
void ShutDownSdk() { Zorvin::ShutDownSdk(); }

// The order is the start-up order: the engine's kinds, then the game (which builds on them), the
// scene builders and sections of the engine, the program's own scenes, the front end's scenes and the
// SDK; at quit the stored settings are committed before the SDK's workers stop.
constexpr std::array kModules{
    Module{"engine/physics", eng::RegisterPhysicsKinds, nullptr, nullptr, nullptr},
    Module{"engine/anim", eng::RegisterAnimatorAssets, nullptr, nullptr, nullptr},
    Module{"engine/render", eng::RegisterRenderKinds, nullptr, nullptr, nullptr},
    Module{"engine/audio", eng::RegisterAudioKinds, nullptr, nullptr, nullptr},
    Module{"engine/ui", RegisterUiKinds, nullptr, nullptr, nullptr},
    // The game registers its kinds with every World (each registration is safe to repeat).
    Module{"game", nullptr, Tavro::RegisterGame, nullptr, nullptr},
    Module{"engine/res", nullptr, eng::TiledLevel::RegisterSceneBuilders, nullptr, nullptr},
    Module{"engine/store", nullptr, RegisterSettingsSection, nullptr, SaveSettings},
    Module{"app", nullptr, RegisterTestScene, nullptr, nullptr},
    Module{"app/sdl", nullptr, Tavro::Desktop::RegisterGalleryScene, nullptr, nullptr},
    Module{"sdk", nullptr, nullptr, InstallSdkModule, ShutDownSdk},
};

}  // namespace

std::span<const Module> Modules() { return kModules; }

const char* FirstSceneName() { return Tavro::kFirstSceneName; }

void RegisterModules() {
  static bool kindsRegistered = false;
  if (!kindsRegistered) {
    kindsRegistered = true;
    for (const Module& m : Modules()) {
      if (m.registerKinds) m.registerKinds();
    }
  }
  for (const Module& m : Modules()) {
    if (m.registerWorld) m.registerWorld();
  }
}

std::string InstallSdk(const Options& o) {
  for (const Module& m : Modules()) {
    if (!m.install) continue;
    if (auto error = m.install(o); !error.empty()) return error;
  }
  return {};
}

void CommitAtQuit() {
  for (const Module& m : Modules()) {
    if (m.commitAtQuit) m.commitAtQuit();
  }
}

std::string LoadStartScene(const Options& o) {
  if (o.map.empty()) return {};
  return eng::TiledLevel::LoadMapAsLevel(o.map);
}

void ConnectScriptToUI(ScriptPlayer& player) {
  player.clickHandler = [](const std::string& path) {
    eng::UISystem* ui = eng::World::Current().GetOrAddSystem<eng::UISystem>();
    auto result = ui->Click(path);
    if (!result.ok) eng::Debug::LogWarning("click " + path + ": " + result.error);
    return result.ok;
  };
  player.tapHandler = [](float x, float y) { eng::World::Current().GetOrAddSystem<eng::UISystem>()->Tap({x, y}); };
}

}  // namespace tavro::app
