// The panel base: activation and closing.
#include "game/ui/hud/APanel.h"

namespace Tavro {

void APanel::OnEnable() { openEvent.Invoke(); }

void APanel::Close() {
  gameObject()->SetActive(false);
  exitEvent.Invoke();
}

}  // namespace Tavro
