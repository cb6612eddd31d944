// The invincibility countdown panel.
#include "game/ui/hud/GodLikeUI.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavro {

// Shows the seconds given to UpdateUI and turns the label into a red, endless pulse at 3 or below;
// OnEnable undoes all of that for the next showing.
void GodLikeUI::OnEnable() {
  APanel::OnEnable();
  if (!textTime) return;
  textTime->color = eng::Color(1, 1, 1, 1);
  _pulse.Kill();
  textTime->transform()->SetLocalScale({1, 1, 1});
}

void GodLikeUI::UpdateUI(int timeLeft) {
  _shown = timeLeft;
  if (!textTime) return;
  if (timeLeft <= 3) {
    textTime->color = eng::Color(1, 0, 0, 1);
    // Calls at 2 and 1 find the tween running and add no second one.
    if (!_pulse.IsActive())
      _pulse = eng::Tweens::Scale(textTime->transform(), pulseScale, pulseSeconds).SetLoops(-1, eng::LoopType::Yoyo);
  }
  textTime->SetText(std::to_string(timeLeft));
}

}  // namespace Tavro
