// GameMenu: the in-level HUD. Declared here with the part the player calls (the shoot button group
// and the points); the HUD work completes it. Depends on the scene singleton holders.
#pragma once

#include "engine/core/GameObject.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

/// The heads-up display of a level, reached through GameMenu::Instance() (null, logged, when the
/// level has no HUD; callers then skip). Main thread only.
class GameMenu : public Essentials::Scripts::Tools::HumbleSingleton<GameMenu> {
 public:
  std::string KindName() const override { return "GameMenu"; }

  /// The shoot button group, whose child label shows the price of a shot.
  eng::Ref<eng::GameObject> payToShoot;

  /// Adds points to the run.
  void UpdatePoint(int point);
  int point() const { return _point; }

 private:
  int _point = 0;
};

}  // namespace Tavro
