// Booster: the shop's booster switches. Declared here with the flag the player reads at the start of a
// level; the shop work adds the booster button. Depends on nothing.
#pragma once

namespace Tavro {

/// Shop boosters.
class Booster {
 public:
  /// The mushroom booster is on for the next level; kept across scene loads.
  static bool usingMushroomForThisLevel;
};

}  // namespace Tavro
