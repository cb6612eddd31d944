// The boss health bar.
#include "game/ui/hud/BossHealthBar.h"

#include <algorithm>
#include <stdexcept>

namespace Tavro {

// Turns a boss's health into a fill share and a label. Setup fixes the full health that later
// UpdateUI calls divide by, and rejects values below 1 before storing them.
void BossHealthBar::Setup(int health) {
  if (health < 1) throw std::invalid_argument("a boss's full health must be at least 1, got " + std::to_string(health));
  _fullHealth = health;
  UpdateUI(health);
}

void BossHealthBar::UpdateUI(int health) {
  const int shown = std::max(health, 0);
  if (filter) filter->fillAmount = static_cast<float>(shown) / static_cast<float>(_fullHealth);
  if (textHealth) textHealth->SetText(HealthText(shown, _fullHealth));
}

std::string BossHealthBar::HealthText(int health, int fullHealth) {
  // Widened before multiplying, so a large int health cannot overflow when scaled by 100.
  return std::to_string(static_cast<long long>(health) * 100) + "/" +
         std::to_string(static_cast<long long>(fullHealth) * 100);
}

}  // namespace Tavro
