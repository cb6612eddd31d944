// The invincibility countdown panel.
#include "game/ui/hud/GodLikeUI.h"

#include <fmt/format.h>

namespace Tavro {

void GodLikeUI::UpdateUI(int timeLeft) {
  _shown = timeLeft;
  if (!textTime) return;
  if (timeLeft <= 3) textTime->color = eng::Color(1, 0, 0, 1);
  textTime->SetText(fmt::format("{0}", timeLeft));
}

}  // namespace Tavro
