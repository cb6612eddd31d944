// UIPlayer: the player model shown in a UI view: its skin, its idle pose and its pedestal.
// Depends on engine/ui, engine/tween and the skin sheet (game/data).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Tavro {

/// The skin's picture is the tall form of the sheet row's atlas ("<textureBigDir>/idle_0"), played
/// through its idle frames on real time. Main thread only.
class UIPlayer : public eng::Component {
 public:
  std::string KindName() const override { return "UIPlayer"; }
  void Update() override;

  /// The image that shows the skin.
  eng::Ref<eng::Image> skinnedMesh;
  /// The pedestal (may be absent).
  eng::Ref<eng::GameObject> goStand;
  /// Idle frames a second.
  float idleFps = 4.0f;

  /// Shows skin `skinId` (a skin-sheet id); nothing for an id the sheet does not have.
  void SetSkin(int skinId);
  /// SetSkin, the model hidden for one frame and shown with a short bounce, the pedestal shown
  /// exactly when `hideStand` is false.
  void SetData(int skinId, bool hideStand);

  int skin() const { return _skin; }
  /// The atlas the model is drawn from ("hero_tall_3").
  const std::string& atlas() const { return _atlas; }

 private:
  eng::Routine ShowNextFrame();
  int _skin = -1;
  std::string _atlas;
  double _idleClock = 0;
};

}  // namespace Tavro
