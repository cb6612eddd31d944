// A level's button on the map.
#include "game/ui/menus/LevelItem.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/PanelManager.h"
#include "game/ui/menus/LevelSelectMapPanel.h"
#include "game/ui/menus/LevelSelectorInfo.h"

namespace Tavro {

// Shows one level on the map and reacts to its tap. Init must run first, as it stores the level,
// open state and stars that Select uses. Select stops the map's previous bounce, makes this level
// current, starts its own bounce and hands stars and level to the info panel.
void LevelItem::Awake() {
  if (auto* button = GetComponent<eng::Button>()) button->onClick.Add(this, [this] { Select(); });
}

// The bounce never ends by itself and its callbacks hold a bare rect pointer, so it must be killed
// with the button.
void LevelItem::OnDestroy() { StopTween(); }

void LevelItem::Init(int level, bool unlock, int numStars) {
  _level = level;
  _unlock = unlock;
  _stars = numStars;
  if (txtLevel) {
    // Levels are indexes from 0, so level 0 reads "1".
    txtLevel->text = std::to_string(level + 1);
    txtLevel->gameObject()->SetActive(unlock);
  }
  if (lockIcon) lockIcon->SetActive(!unlock);
  if (unlock)
    if (auto* image = GetComponent<eng::Image>()) image->sprite = unlockSprite;
  // Stars never show on a closed level: its star row is hidden.
  const int shown = unlock ? numStars : 0;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    stars[i]->gameObject()->SetActive(unlock);
    // Two stars turn images 0 and 1 gold; a count above the number of images turns none.
    if (shown > 0 && shown <= static_cast<int>(stars.size()) && static_cast<int>(i) < shown)
      stars[i]->sprite = goldStar;
  }
}

void LevelItem::Select() {
  if (!_unlock) return;
  AudioWrapper::Instance()->PlaySFX(SFX::Tap);
  PanelManager* panels = PanelManager::Instance();
  if (panels && panels->IsPanelActive("LevelSelectMapPanel"))
    if (auto* map = dynamic_cast<LevelSelectMapPanel*>(panels->GetPanel("LevelSelectMapPanel")))
      map->StopPreviousTween();
  GameDataHandler::Instance()->SelectLevel(_level);
  Tween();
  // Without a panel manager the level is still selected and bounces, but no info opens.
  if (!panels) return;
  if (auto* info = dynamic_cast<LevelSelectorInfo*>(panels->OpenPanel("LevelSelectorInfoPanel")))
    info->UpdateUI(_stars, _level);
}

void LevelItem::Tween() {
  auto* rect = GetComponent<eng::RectTransform>();
  if (!rect) return;
  StopTween();
  const eng::Vec2 start = rect->anchoredPosition();
  eng::Tweens::To([rect] { return rect->anchoredPosition(); }, [rect](eng::Vec2 v) { rect->SetAnchoredPosition(v); },
                  eng::Vec2{start.x, start.y + 10.0f}, 0.2f)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetTarget(rect);
}

void LevelItem::StopTween() {
  if (auto* rect = GetComponent<eng::RectTransform>()) eng::Tweens::KillTarget(rect);
}

}  // namespace Tavro
