// GiftSlot: one gift of the gift track: its quantity, its picture, the "next" highlight and the taken
// mark. Depends on engine/ui.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tavro {

/// Main thread only.
class GiftSlot : public eng::Component {
 public:
  std::string KindName() const override { return "GiftSlot"; }

  eng::Ref<eng::Text> quantityText;
  /// Shown on the gift to take next.
  eng::Ref<eng::GameObject> highlightGo;
  /// Shown once the gift is taken.
  eng::Ref<eng::GameObject> claimedGo;
  /// The gift's picture, chosen by its item type.
  eng::Ref<eng::Image> itemIcon;

  /// The quantity label; highlight off.
  void Init(int quantity);
  /// The picture of an item type: mushrooms, fireballs, coins; any other type a neutral gift box.
  void SetItemType(int itemType);
  static std::string IconOf(int itemType);
  void Active(bool active);
  void Highlight(bool highlight);
  void Claim(bool claimed);
};

}  // namespace Tavro
