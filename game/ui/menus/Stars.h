// Stars: a row of star marks showing how many stars a level was won with. Depends on engine/core.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tavro {

/// Main thread only.
class Stars : public eng::Component {
 public:
  std::string KindName() const override { return "Stars"; }
  /// The objects that mark won stars, in order.
  std::vector<eng::Ref<eng::GameObject>> goActive;
  /// Mark i is shown exactly when i < star.
  void UpdateUI(int star);
};

}  // namespace Tavro
