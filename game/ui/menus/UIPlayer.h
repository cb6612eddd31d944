// UIPlayer: the player model shown in a UI view: its skin, its idle pose and its pedestal.
// Depends on engine/ui, engine/tween and the skin sheet (game/data).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/menus/RandomPreview.h"

namespace Tavro {

/// The skin's picture is the tall form of the sheet row's atlas ("<textureBigDir>/idle_0"), played
/// through its idle frames on real time; every 4 to 6 seconds of idling (the RandomPreview rule) it
/// strikes one of three poses (shoot, punch, win) for a second. Main thread only.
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
  /// Seconds a pose is held.
  float poseSeconds = 1.0f;
  /// The frame of each pose 1..3.
  static constexpr const char* kPoseFrames[] = {"shoot", "punch", "win"};

  /// Shows skin `skinId` (a skin-sheet id); nothing for an id the sheet does not have.
  void SetSkin(int skinId);
  /// SetSkin, the model hidden for one frame and shown with a short bounce, the pedestal shown
  /// exactly when `hideStand` is false.
  void SetData(int skinId, bool hideStand);

  int skin() const { return _skin; }
  /// The atlas the model is drawn from ("hero_tall_3").
  const std::string& atlas() const { return _atlas; }
  /// The pose shown now (1..3), 0 while idling.
  int pose() const { return _pose; }
  PreviewPoseTimer& poseTimer() { return _poseTimer; }

 private:
  eng::Routine ShowNextFrame();
  int _skin = -1;
  std::string _atlas;
  double _idleClock = 0;
  PreviewPoseTimer _poseTimer;
  int _pose = 0;
  float _poseLeft = 0;
};

}  // namespace Tavro
