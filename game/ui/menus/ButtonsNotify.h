// ButtonsNotify: the badges on the menu's skin, wheel, shop and gift buttons, worked out once per
// menu visit from the coins, the sheets and the gift track. Depends on GameDataHandler, DesignSheets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tavro {

/// Main thread only.
class ButtonsNotify : public eng::Component {
 public:
  std::string KindName() const override { return "ButtonsNotify"; }

  /// The price GetCheapestSkinPrice gives when no skin is for sale.
  static constexpr int kNoSkinPrice = 10000000;

  eng::Ref<eng::GameObject> skinNotify;
  eng::Ref<eng::GameObject> spinNotify;
  eng::Ref<eng::GameObject> shopNotify;
  eng::Ref<eng::GameObject> giftNotify;

  void Start() override;
  /// Shows each badge for the current coins and progress.
  void UpdateBadges();
  /// The lowest coin price (>= 0) of a skin for sale (an ads-or-coins skin) not yet owned.
  static int GetCheapestSkinPrice();
};

}  // namespace Tavro
