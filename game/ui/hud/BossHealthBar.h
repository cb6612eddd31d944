// BossHealthBar: the boss's health on the HUD, a filled image and a "health/full" label.
// Depends on the UI widgets.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tavro {

/// Shows how many hits a boss still needs. The label counts in hundreds: a full bar of 10 reads
/// "1000/1000", three hits later "700/1000" with the fill at 0.7. Main thread only.
class BossHealthBar : public eng::Component {
 public:
  std::string KindName() const override { return "BossHealthBar"; }

  /// The filled image whose fill amount is the share of health left.
  eng::Ref<eng::Image> filter;
  /// The "health/full" label.
  eng::Ref<eng::Text> textHealth;

  /// Takes `health` as the full health and shows a full bar. Throws std::invalid_argument for a full
  /// health below 1 (the bar would divide by it).
  void Setup(int health);
  /// Shows `health` out of the full health: fill `health` / full as real numbers (0 below 0).
  void UpdateUI(int health);
  int FullHealth() const { return _fullHealth; }
  /// The label for `health` out of `fullHealth` ("700/1000" for 7 of 10).
  static std::string HealthText(int health, int fullHealth);

 private:
  int _fullHealth = 10;
};

}  // namespace Tavro
