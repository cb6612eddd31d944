// The first scene's start-up.
#include "game/ui/GameInit.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "game/GameModule.h"
#include "game/ads/AdsManager.h"
#include "game/data/DesignSheets.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "integrations/analytics/FirebaseInit.h"
#include "integrations/attribution/PopupConsent.h"
#include "integrations/attribution/ZorvinAppsFlyerAndAdjust.h"
#include "integrations/update/ZorvinPopupForceUpdate.h"
#include "services/social/SocialSdk.h"

namespace Tavro {

namespace {
bool gSheetsLoaded = false;
bool gStarted = false;
// The design-sheet error of this process's start-up, if any.
std::optional<SheetError> gSheetFailure;
}  // namespace

void GameInit::Awake() {
  if (gSheetsLoaded) return;
  gSheetsLoaded = true;
  try {
    Deserializer::Deserialize(SerializableSet::Load(_set));
  } catch (const SheetError& e) {
    // Running on with empty or partial tables would lose the player's skins at the next save: the
    // error is kept and stops the start-up once the first scene is loaded (ThrowIfStartUpFailed),
    // as a broken prefab does. A hook cannot stop the frame it runs in.
    eng::Debug::LogError(e.what());
    gSheetFailure = e;
  }
}

void GameInit::ThrowIfStartUpFailed() {
  if (gSheetFailure) throw *gSheetFailure;
}

void GameInit::Start() {
  StartCoroutine(LeadOn());
  if (gStarted) return;
  gStarted = true;
  // -1 asks for the display's own rate, which the platform facts carry.
  eng::Application::SetTargetFrameRate(targetFrameRate > 0 ? targetFrameRate
                                                           : eng::Application::platform().screenRefreshRate);
  AudioHandler::InitSettings();
  VibrationHandler::InitSettings();
  EffectSpawner::StartInit();
  eng::Debug::SetEnabled(false);
  Services::SocialSdk::Init([] { eng::Debug::Log("On FB initialized"); });
  // The attribution SDK is readied now (publishing the stored campaign) and started at the end of
  // the consent flow; the analytics SDK checks its dependencies.
  auto* attribution = eng::GameObject::Create("ZorvinAppsFlyerAndAdjust");
  attribution->AddComponent<Zorvin::Integrations::ZorvinAppsFlyerAndAdjust>();
  attribution->AddComponent<Zorvin::Integrations::PopupConsent>();
  attribution->AddComponent<Zorvin::Integrations::FirebaseInit>();
  // The ads manager lives from here on; its first activation starts the consent flow, and the
  // flow's end starts the ad mediation.
  AdsManager::Instance();
  // Once the SDK has started (and the remote config is in), an outdated build shows the update popup.
  Zorvin::CorePopupForceUpdate::Init();
}

eng::Routine GameInit::LeadOn() {
  // A run that asked for a level, a map or a scene has loaded it at the end of the first frame,
  // which also ends this routine with the first scene.
  co_await eng::NextFrame{};
  eng::Scene* active = eng::SceneManager::GetActiveScene();
  if (_nextScene.empty() || !active || active->name() != kFirstSceneName) co_return;
  eng::SceneManager::LoadScene(_nextScene);
}

bool GameInit::SheetsLoaded() { return gSheetsLoaded; }

void GameInit::ResetForTests() {
  gSheetsLoaded = false;
  gStarted = false;
  gSheetFailure.reset();
}

}  // namespace Tavro
