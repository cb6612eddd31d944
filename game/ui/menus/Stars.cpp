// The star row.
#include "game/ui/menus/Stars.h"

namespace Tavro {

void Stars::UpdateUI(int star) {
  for (std::size_t i = 0; i < goActive.size(); ++i)
    if (goActive[i]) goActive[i]->SetActive(static_cast<int>(i) < star);
}

}  // namespace Tavro
