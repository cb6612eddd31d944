// The fixed notice.
#include "game/ui/hud/NotifyPanel.h"

#include "engine/core/Routine.h"

namespace Tavro {

// Each activation stops the running timer before starting its own, so an earlier showing's
// countdown cannot cut the new one short.
void NotifyPanel::OnEnable() {
  APanel::OnEnable();
  StopAllCoroutines();
  StartCoroutine(HideLater());
}

void NotifyPanel::SetText(const std::string& text) {
  if (textNotify) textNotify->SetText(text);
}

eng::Routine NotifyPanel::HideLater() {
  co_await eng::RealSeconds{kShownSeconds};
  gameObject()->SetActive(false);
}

}  // namespace Tavro
