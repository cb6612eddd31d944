// The level-start banner.
#include "game/ui/hud/Countdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/hud/GameMenu.h"

namespace Tavro {

// Shows the level banner, folds it away and announces that it has gone. Begin calls Reset to
// restore what an earlier run faded or hid, then builds a new tween whose completion hides the
// object and raises the event.
void Countdown::Reset() {
  int level = 0;
  if (GameMenu* hud = GameMenu::TryInstance())
    level = hud->level();
  else if (GameDataHandler* data = GameDataHandler::TryInstance())
    level = data->GetCurrentLevel();
  if (countText) {
    // Levels count from 0 in the code, so level 0 reads "LEVEL 1".
    countText->SetText("<size=65%>LEVEL " + std::to_string(level + 1) + "</size>\nSTART");
    countText->color = eng::Color(1, 1, 1, 1);
  }
  if (fadeImage) fadeImage->transform()->SetLocalScale({1, 1, 1});
  gameObject()->SetActive(true);
}

void Countdown::Begin() {
  Reset();
  // An earlier run still in progress would go on shrinking and fading the banner that Reset has
  // just restored.
  _sequence.Kill();
  auto seq = eng::Tweens::Sequence();
  if (fadeImage) seq.Append(eng::Tweens::ScaleY(fadeImage->transform(), 0, 0.7f));
  // Insert places the fade at a time within the sequence, so it overlaps the fold instead of
  // following it.
  if (countText) seq.Insert(0.125f, eng::Tweens::Fade(countText.get(), 0, 0.25f));
  eng::Ref<Countdown> self(this);
  seq.SetDelay(0.5f).OnComplete([self] {
    if (!self) return;
    self->gameObject()->SetActive(false);
    OnCountDownComplete.Invoke();
  });
  _sequence = seq;
}

void Countdown::OnDestroy() { _sequence.Kill(); }

}  // namespace Tavro
