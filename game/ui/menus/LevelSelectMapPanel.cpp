// The level map.
#include "game/ui/menus/LevelSelectMapPanel.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/res/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/menus/PanelButtons.h"
#include "game/world/LevelList.h"

namespace Tavro {

namespace {
// Fills and drives the level map. Awake builds the buttons from the template when the panel has
// none, then binds the close, shop and wheel buttons. Start launches a routine that first sets
// each button's state and the star total, then opens the current level, and finally scrolls to its
// button and bounces it, with a frame between these stages. The stages share `levels`, where the
// position in the vector is taken as the level index.
constexpr int kStarsPerLevel = 3;
}

void LevelSelectMapPanel::Awake() {
  // Buttons already present in `levels` win over the template; the copies must exist before
  // StartRoutine walks the vector.
  if (levels.empty()) PlaceLevels();
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      AudioWrapper::Instance()->PlaySFX(SFX::Tap);
      Close();
    });
  BindPanelButton(this, shopButton.get(), "ShopPanel");
  BindPanelButton(this, wheelButton.get(), "FortuneWheelPanel");
}

void LevelSelectMapPanel::PlaceLevels() {
  if (!itemTemplate) return;
  eng::Transform* content = itemTemplate->transform()->parent();
  auto* templateRect = itemTemplate->GetComponent<eng::RectTransform>();
  for (int level = 0; level < GameDataHandler::MAX_LEVEL; ++level) {
    eng::GameObject* made = eng::Instantiate(itemTemplate->gameObject(), content);
    if (!made) continue;
    made->name = "Level" + std::to_string(level);
    made->SetActive(true);
    if (auto* rect = made->GetComponent<eng::RectTransform>(); rect && templateRect) {
      // max(1, wave) keeps a zero or negative `wave` from dividing by zero or reversing the path.
      // With the defaults, level 1 sits at x = 220 + 200 = 420 and y = 170 * sin(60 degrees),
      // about 147; level 3 is back at y = 0.
      const double phase = 2.0 * std::numbers::pi * level / std::max(1, wave);
      rect->SetAnchoredPosition(
          {startX + spacing * static_cast<float>(level), amplitude * static_cast<float>(std::sin(phase))});
    }
    // The entry is null when the copy has no LevelItem, so code reading `levels` checks the
    // element as well as the index.
    levels.push_back(made->GetComponent<LevelItem>());
  }
  // Leaves the same `startX` margin after the last button as before the first. Three levels would
  // give 440 + 400 = 840, with the last button at 620.
  if (auto* contentRect = content ? content->GetComponent<eng::RectTransform>() : nullptr)
    contentRect->SetSizeWithCurrentAnchors(
        0, startX * 2.0f + spacing * static_cast<float>(GameDataHandler::MAX_LEVEL - 1));
}

void LevelSelectMapPanel::OnEnable() {
  AdService::Current().HideBanner();
  APanel::OnEnable();
}

void LevelSelectMapPanel::Start() { StartCoroutine(StartRoutine()); }

void LevelSelectMapPanel::InitPanel() {
  GameDataHandler* data = GameDataHandler::Instance();
  const int reached = data->GetHighestLevel();
  int sum = 0;
  for (int l = 0; l < static_cast<int>(levels.size()) && l < GameDataHandler::MAX_LEVEL; ++l) {
    if (!levels[l]) continue;
    // A level this build has no scene for shows closed: it can never be tapped into an empty scene.
    const bool open = reached >= l && LevelExists(l);
    levels[l]->Init(l, open, data->GetStarsAtLevel(l));
    // Counts by progress rather than by `open`, so a reached level without a scene still adds its
    // stars.
    if (reached >= l) sum += data->GetStarsAtLevel(l);
  }
  if (_textStar)
    _textStar->text = std::to_string(sum) + "/" + std::to_string(GameDataHandler::MAX_LEVEL * kStarsPerLevel);
}

void LevelSelectMapPanel::StopPreviousTween() {
  const int current = GameDataHandler::Instance()->GetCurrentLevel();
  if (current >= 0 && current < static_cast<int>(levels.size()) && levels[current]) levels[current]->StopTween();
}

eng::Routine LevelSelectMapPanel::StartRoutine() {
  InitPanel();
  co_await eng::NextFrame{};
  GameDataHandler::Instance()->OpenCurrentLevel();
  co_await eng::NextFrame{};
  // Read after OpenCurrentLevel, so a change that call makes to the current level decides which
  // button is scrolled to.
  const int current = GameDataHandler::Instance()->GetCurrentLevel();
  if (current >= 0 && current < static_cast<int>(levels.size()) && levels[current]) {
    if (_scrollToRect) _scrollToRect->ScrollToTarget(levels[current]->GetComponent<eng::RectTransform>());
    levels[current]->Tween();
  }
}

}  // namespace Tavro
