// The tutorial's stored steps.
#include "game/ui/menus/TutorialServices.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ui/menus/Tutorial.h"

namespace Tavro {

// Looks up each id instead of comparing sizes, because the loaded list may hold repeats: 0, 0, 1,
// 2, 3 has five entries but lacks step 4.
bool TutorialServices::IsVerified() {
  for (int id = 0; id < kStepCount; ++id)
    if (!IsStepVerified(id)) return false;
  return true;
}

// Rebuilds Steps from the stored text, cutting one part at each bar. "0|x|7|3|" gives steps 0 and
// 3, with an error logged for "x" and for "7".
void TutorialServices::VerifyTutorial() {
  eng::Debug::Log("Oh hey boy");
  Steps.clear();
  const std::string stored = eng::StoredSettings::GetString(kStoreKey);
  // A view into `stored`, which therefore has to stay alive and unchanged through the loop.
  std::string_view rest = stored;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    std::string_view part = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    // Comes from a leading or doubled bar; the bar that ends the text just leaves `rest` empty and
    // stops the loop.
    if (part.empty()) continue;
    int id = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
    // The end check rejects a part such as "2x", of which from_chars would read the 2 and report
    // no error.
    if (error != std::errc{} || end != part.data() + part.size() || id < 0 || id >= kStepCount) {
      eng::Debug::LogError(std::string(kStoreKey) + ": '" + std::string(part) + "' is not a step id (expected 0.." +
                           std::to_string(kStepCount - 1) + "); skipped");
      continue;
    }
    Steps.push_back(id);
  }
}

bool TutorialServices::IsStepVerified(int stepId) {
  return std::find(Steps.begin(), Steps.end(), stepId) != Steps.end();
}

// Writes the whole list again each time: with 0 and 2 stored, verifying 1 saves "0|2|1|".
void TutorialServices::VerifyStep(int stepId) {
  if (stepId < 0 || stepId >= kStepCount || IsStepVerified(stepId)) return;
  Steps.push_back(stepId);
  std::string text;
  for (int id : Steps) text += std::to_string(id) + "|";
  eng::StoredSettings::SetString(kStoreKey, text);
}

// Steps must be loaded before this runs, or a finished tutorial would count as open.
void TutorialServices::InitTutorialIfNeeded() {
  if (IsVerified()) return;
  // The canvas of the touch controls, so the pointers sit over them; else the scene's first scaler.
  eng::CanvasScaler* scaler = nullptr;
  if (eng::GameObject* controls = eng::GameObject::Find(Tutorial::TriggerPath))
    scaler = controls->GetComponentInParent<eng::CanvasScaler>();
  if (!scaler) scaler = eng::FindObjectOfType<eng::CanvasScaler>();
  if (!scaler) return;
  auto overlay = eng::Resources::Load<eng::Prefab>("UI/[Tutorial]");
  if (!overlay) return;  // the build has no tutorial overlay
  eng::Instantiate(overlay, scaler->transform());
}

void TutorialServices::RegisterStartHook() {
  // Kept for the whole process, so repeated calls do not add the hook again.
  static bool registered = false;
  if (registered) return;
  registered = true;
  eng::Application::RegisterStartHook(eng::StartStage::AfterSceneLoad, [] { VerifyTutorial(); });
}

}  // namespace Tavro
