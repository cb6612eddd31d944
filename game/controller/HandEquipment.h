// HandEquipment and Hand: the grab hand — two mechanical hands that shoot forward in turn and kill the
// first enemy they touch. Depends on engine/core, physics queries, tweens and PhysicHelper.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tavro {

/// One hand: resting -> travelling -> retracting -> resting; a request while not resting is ignored.
class Hand : public eng::Component {
 public:
  std::string KindName() const override { return "Hand"; }

  void Awake() override;
  void OnDisable() override;
  /// Starts a punch of `distance` units over `time` seconds along `direction`, unless one runs.
  void Punch(float distance, float time, eng::Vec3 direction);
  bool isPunching() const { return _isPunching; }

 private:
  eng::Routine PunchRoutine(float distance, float time, eng::Vec3 direction);
  bool _isPunching = false;
  eng::Vec3 _localPosition{};
};

/// The equipment under the player: alternates the hands on each Punch. Main thread only.
class HandEquipment : public eng::Component {
 public:
  std::string KindName() const override { return "HandEquipment"; }

  /// The player's facing object (local scale z < 0: facing left).
  eng::Ref<eng::GameObject> rotation;
  eng::Ref<Hand> leftHand;
  eng::Ref<Hand> rightHand;
  /// How far a hand travels, world units.
  float punchDistance = 5.0f;
  /// Seconds of the outward travel.
  float punchTime = 0.2f;

  /// Shows or hides the equipment.
  void Active(bool active);
  void Punch();
  bool punchLeftHandNext() const { return _punchLeftHand; }

 private:
  bool _punchLeftHand = false;
  eng::Vec3 _left{-1, 0, 0};
  eng::Vec3 _right{1, 0, 0};
};

}  // namespace Tavro
