// A gift of the gift track.
#include "game/ui/menus/GiftSlot.h"

#include "game/data/DesignSheets.h"

namespace Tavro {

// Shows one gift by switching its parts on and off; it holds no progress and grants nothing. The
// panel calls Init first, since Init clears the highlight, and sets the highlight afterwards.
void GiftSlot::Init(int quantity) {
  if (quantityText) quantityText->text = std::to_string(quantity);
  Highlight(false);
}

std::string GiftSlot::IconOf(int itemType) {
  switch (itemType) {
    case static_cast<int>(SheetItemType::Mushroom):
      return "ui/icon_mushroom";
    case static_cast<int>(SheetItemType::Fireball):
      return "ui/icon_fireball";
    case static_cast<int>(SheetItemType::Coin):
      return "ui/icon_coin";
    default:
      return "ui/icon_gift";
  }
}

void GiftSlot::SetItemType(int itemType) {
  if (itemIcon) itemIcon->sprite = IconOf(itemType);
}

// Hides the whole slot object, for slots beyond the end of the sheet.
void GiftSlot::Active(bool active) { gameObject()->SetActive(active); }

void GiftSlot::Highlight(bool highlight) {
  if (highlightGo) highlightGo->SetActive(highlight);
}

void GiftSlot::Claim(bool claimed) {
  if (claimedGo) claimedGo->SetActive(claimed);
}

}  // namespace Tavro
