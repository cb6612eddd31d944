// Wiring of the modules this build contains into a new World. Each module is linked only when the
// build has it (TAVRO_WITH_<LIBRARY> is defined by app/CMakeLists.txt).
#include "app/Program.h"
#include "app/ScriptPlayer.h"
#include "app/TestScene.h"
#include "engine/core/Core.h"

#if TAVRO_WITH_ENGINE_STORE
#include "engine/store/StoredSettings.h"
#endif
#if TAVRO_WITH_ENGINE_RES
#include "engine/res/TiledLevel.h"
#endif
#if TAVRO_WITH_ENGINE_PHYSICS
#include "engine/physics/PhysicsFields.h"
#endif
#if TAVRO_WITH_ENGINE_ANIM
#include "engine/anim/AnimatorAssets.h"
#endif
#if TAVRO_WITH_ENGINE_RENDER
#include "engine/render/RenderKinds.h"
#endif
#if TAVRO_WITH_ENGINE_AUDIO
#include "engine/audio/AudioKinds.h"
#endif
#if TAVRO_WITH_ENGINE_UI
#include "engine/res/Instantiate.h"
#include "engine/ui/RecyclingScroller.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#endif

#if TAVRO_WITH_SDK_CORE
#include "sdk/core/Core/ExecState.h"
#include "sdk/core/Core/ZorvinCore.h"
#include "sdk/core/Core/ZorvinMain.h"
#endif
#if TAVRO_WITH_SDK_CORE
#include "sdk/core/Actions/ZThreadPool.h"
#endif
#if TAVRO_WITH_SDK_ANALYTICS
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/analytics/ZorvinAnalytics.h"
#endif
#if TAVRO_WITH_SDK_CONFIG
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigInit.h"
#include "sdk/config/ZorvinConfig.h"
#endif

#if TAVRO_WITH_GAME_MODULE
#include "game/GameModule.h"
#endif

namespace tavro::app {

namespace {
std::function<void()>& FrontEndScenes() {
  static std::function<void()> f;
  return f;
}
}  // namespace

#if TAVRO_WITH_GAME_MODULE
const char* FirstSceneName() { return Tavro::kFirstSceneName; }
#else
const char* FirstSceneName() { return "EngineTest"; }
#endif

void SetFrontEndScenes(std::function<void()> registerScenes) { FrontEndScenes() = std::move(registerScenes); }

void RegisterModules() {
  // Component kinds are registered once per process; scene builders and dump sections per World.
  static bool kindsRegistered = false;
  if (!kindsRegistered) {
    kindsRegistered = true;
#if TAVRO_WITH_ENGINE_PHYSICS
    eng::RegisterPhysicsKinds();
#endif
#if TAVRO_WITH_ENGINE_ANIM
    eng::RegisterAnimatorAssets();
#endif
#if TAVRO_WITH_ENGINE_RENDER
    eng::RegisterRenderKinds();
#endif
#if TAVRO_WITH_ENGINE_AUDIO
    eng::RegisterAudioKinds();
#endif
#if TAVRO_WITH_ENGINE_UI
    eng::RegisterUIComponents();
    eng::RecyclingScroller::SetCellFactory(
        [](eng::GameObject* cellTemplate, eng::Transform* parent) { return eng::Instantiate(cellTemplate, parent); });
#endif
  }
#if TAVRO_WITH_GAME_MODULE
  Tavro::RegisterGame();
#endif
#if TAVRO_WITH_ENGINE_RES
  eng::TiledLevel::RegisterSceneBuilders();
#endif
#if TAVRO_WITH_ENGINE_STORE
  eng::Diagnostics::RegisterSection("settings", [] { return eng::StoredSettings::ToJson(); });
#endif
  RegisterTestScene();
  if (FrontEndScenes()) FrontEndScenes()();
}

void CommitAtQuit() {
#if TAVRO_WITH_ENGINE_STORE
  eng::StoredSettings::Save();
#endif
#if TAVRO_WITH_SDK_CORE
  // Requests already running may finish; nothing new starts.
  Zorvin::ZThreadPool::Shared().Shutdown();
#endif
}

std::string LoadStartScene(const Options& o) {
  if (o.map.empty()) return {};
#if TAVRO_WITH_ENGINE_RES
  return eng::TiledLevel::LoadMapAsLevel(o.map);
#else
  return {};
#endif
}

}  // namespace tavro::app

namespace tavro::app {

void ConnectScriptToUI(ScriptPlayer& player) {
#if TAVRO_WITH_ENGINE_UI
  player.clickHandler = [](const std::string& path) {
    eng::UISystem* ui = eng::World::Current().GetOrAddSystem<eng::UISystem>();
    auto result = ui->Click(path);
    if (!result.ok) eng::Debug::LogWarning("click " + path + ": " + result.error);
    return result.ok;
  };
  player.tapHandler = [](float x, float y) { eng::World::Current().GetOrAddSystem<eng::UISystem>()->Tap({x, y}); };
#else
  (void)player;
#endif
}

}  // namespace tavro::app

namespace tavro::app {

std::string InstallSdk(const Options& o) {
#if TAVRO_WITH_SDK_CORE
  static bool installed = false;
  if (!installed) {
    installed = true;
    Zorvin::InstallCoreStartHooks();
#if TAVRO_WITH_SDK_CONFIG
    Zorvin::ZConfigInit::RegisterWithSdk();
#endif
#if TAVRO_WITH_SDK_ANALYTICS
    Zorvin::InstallAnalyticsStartHooks();
#endif
  }
#if TAVRO_WITH_SDK_ANALYTICS
  try {
    Zorvin::ZAnalyticsEndpoint::SetCommandLine(o.analyticsUrl);
  } catch (const std::exception& e) {
    return std::string("--analytics-url: ") + e.what();
  }
#endif
#if TAVRO_WITH_SDK_CONFIG
  try {
    Zorvin::ZConfigEndpoint::SetCommandLine(o.configUrl);
  } catch (const std::exception& e) {
    return std::string("--config-url: ") + e.what();
  }
#endif
  eng::Diagnostics::RegisterSection("sdk", [] {
    nlohmann::json sdk;
    sdk["start"] = Zorvin::ToString(Zorvin::ZorvinMain::InitState);
#if TAVRO_WITH_SDK_CONFIG
    sdk["config"] = Zorvin::ToString(Zorvin::ZorvinConfig::UpdateFromNet());
#endif
#if TAVRO_WITH_SDK_ANALYTICS
    if (Zorvin::LogSendService::HasInstance()) {
      const auto& service = Zorvin::LogSendService::Instance();
      sdk["queuedMessages"] = service.waitingQueue.Count();
      sdk["droppedMessages"] = service.waitingQueue.DroppedCount();
    }
#endif
    return sdk;
  });
#else
  (void)o;
#endif
  return {};
}

}  // namespace tavro::app
