// AConsumItem: base of every item that can hide in an item tile.
#pragma once

#include "engine/core/Component.h"

namespace Tavro {

/// An item released by a struck tile. `DoAnim` is its appearance (rise, spin...). Main thread only.
class AConsumItem : public eng::Component {
 public:
  /// Called by the tile that releases the item, right after activating it.
  virtual void DoAnim() = 0;
};

}  // namespace Tavro
