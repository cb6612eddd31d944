// The menu buttons' badges.
#include "game/ui/menus/ButtonsNotify.h"

#include <algorithm>
#include <vector>

#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"

namespace Tavro {

// Decides which menu buttons carry a badge, comparing the player's coins with sheet prices and
// checking gift progress. UpdateBadges runs once at Start and relies on the skin search here,
// which sorts the rows by price and returns the first one that is for sale and not owned.
int ButtonsNotify::GetCheapestSkinPrice() {
  GameDataHandler* data = GameDataHandler::Instance();
  std::vector<const SkinSheet*> rows;
  for (const auto& [id, row] : SkinSheet::GetDictionary()) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SkinSheet* a, const SkinSheet* b) { return a->coinPrice < b->coinPrice; });
  for (const SkinSheet* row : rows)
    // Only skins sold for coins count: a star skin's price field is no price.
    if (row->numberOfAdsToUnlock > 0 && row->coinPrice >= 0 && !(data && data->IsSkinUnlocked(row->id)))
      return row->coinPrice;
  return kNoSkinPrice;
}

void ButtonsNotify::Start() { UpdateBadges(); }

void ButtonsNotify::UpdateBadges() {
  GameDataHandler* data = GameDataHandler::Instance();
  // Without save data the badges keep whatever state they had.
  if (!data) return;
  const int coins = data->GetCoin();
  const ShopSheet* shop = ShopSheet::Find(0);
  if (spinNotify) spinNotify->SetActive(coins > 100);
  // The comparison is strict, so a price equal to the coins held shows no badge; a missing shop
  // row hides it too.
  if (shopNotify) shopNotify->SetActive(shop && shop->powerUpCoinPrice < coins);
  // With no skin left to buy the price is kNoSkinPrice, which keeps the badge off for any balance
  // up to that number.
  if (skinNotify) skinNotify->SetActive(GetCheapestSkinPrice() < coins);
  if (giftNotify) giftNotify->SetActive(data->GetCurrentGift() < 3);
}

}  // namespace Tavro
