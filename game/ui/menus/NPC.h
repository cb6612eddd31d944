// NPC: the friendly figure placed in some levels. It turns to face the player while the player is
// near and, for one rewarded ad, grants a random reward once per level load: 100 coins, the shooting
// power or invincibility. The game is frozen while its ad is asked for and runs again after every
// outcome of the ad. Depends on the player controller, AdService, the feedback effects and toast.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

namespace Tavro {

/// Main thread only.
class NPC : public eng::Component {
 public:
  std::string KindName() const override { return "NPC"; }

  static constexpr float Offset = 2.65f;
  static constexpr const char* kAdPlacement = "WatchAds";
  static constexpr float kToastSeconds = 2.5f;
  static constexpr int kCoinReward = 100;

  eng::Ref<eng::Animator> _animator;
  /// The part that faces the player (mirrored in x: a sprite figure looks left or right).
  eng::Ref<eng::GameObject> _rootToRotate;
  /// The watch-ad bubble and its button.
  eng::Ref<eng::GameObject> _adsCanvas;
  /// The bubble's button (calls WatchAds).
  eng::Ref<eng::Button> _adsButton;
  /// Shown while the player is away (until the reward is given).
  eng::Ref<eng::GameObject> _goMarker;

  bool _beginToLookAt = false;
  eng::Ref<eng::GameObject> _player;
  eng::Vec3 _playerPosition{};
  bool _isAwarded = false;

  /// The draw weights of the rewards coins, shooting power, invincibility.
  static const std::vector<int>& Ratios();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

  void Activate(bool active);
  /// The bubble's button: freezes the game and plays the rewarded ad. The game runs again whatever
  /// the ad does (granted, failed, closed early, not ready); a second tap or completion grants nothing.
  void WatchAds();
  void OnGotGift();
  /// Draws and applies a reward; returns which (0 coins, 1 shooting power, 2 invincibility).
  int RandomGift();
  /// A weighted draw: the index whose running-sum band holds a uniform draw from 0 to the sum
  /// inclusive; 0 for fewer than two weights.
  static int RandomInRatio(const std::vector<int>& ratio);
  /// The same band lookup for a given draw `x` (0 when no band holds it).
  static int PickInRatio(const std::vector<int>& ratio, int x);

 private:
  void FacePlayer();
  bool _adPending = false;
};

}  // namespace Tavro
