// The first scene's start-up.
#include "game/ui/GameInit.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/data/DesignSheets.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "services/social/SocialSdk.h"

namespace Tavro {

namespace {
bool gSheetsLoaded = false;
bool gStarted = false;
}  // namespace

void GameInit::Awake() {
  if (gSheetsLoaded) return;
  gSheetsLoaded = true;
  try {
    Deserializer::Deserialize(SerializableSet::Load(_set));
  } catch (const SheetError& e) {
    // The game runs on with the records filed so far; the error names the sheet and the record.
    eng::Debug::LogError(e.what());
  }
}

void GameInit::Start() {
  if (gStarted) return;
  gStarted = true;
  eng::Application::SetTargetFrameRate(targetFrameRate);
  AudioHandler::InitSettings();
  VibrationHandler::InitSettings();
  EffectSpawner::StartInit();
  eng::Debug::SetEnabled(false);
  Services::SocialSdk::Init([] { eng::Debug::Log("On FB initialized"); });
}

bool GameInit::SheetsLoaded() { return gSheetsLoaded; }

void GameInit::ResetForTests() {
  gSheetsLoaded = false;
  gStarted = false;
}

}  // namespace Tavro
