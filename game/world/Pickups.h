// The pickups: the items released by tiles (coin, flower, star, mushroom, bomb, grab hand, magnet)
// and the coins and stars placed in the level. Each recognises the player by the tag "Player".
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/enemies/Direction.h"
#include "game/world/AConsumItem.h"

namespace eng {
class BoxCollider2D;
class GameObject;
class Rigidbody2D;
}  // namespace eng

namespace Tavro {

class PlayerController;

/// The coin released by a struck coin tile or box: a visual only (the tile counts the coin).
class Coin : public AConsumItem {
 public:
  /// Rise of the authored coin animation, world units, and its length in seconds.
  float animationHeight = 2.0f;
  float animationTime = 0.4f;

  void DoAnim() override;
  /// End of the animation: the coin sparkle, then the coin goes.
  void OnComplete();
};

/// Shared rise of the flower and the star: up to `maxHeight` over 1 s, then the trigger switches on.
class RisingTriggerItem : public AConsumItem {
 public:
  float maxHeight = 1.0f;

  void Awake() override;
  void DoAnim() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 protected:
  virtual void Consume(PlayerController* player) = 0;
  eng::BoxCollider2D* _boxCollider = nullptr;
};

/// Grows the player and adds 5 fireballs.
class Flower : public RisingTriggerItem {
 protected:
  void Consume(PlayerController* player) override;
};

/// The star: 25 s of invincibility.
class GodLikeItem : public RisingTriggerItem {
 protected:
  void Consume(PlayerController* player) override;
};

/// Rises, then walks at `velocity` units/s, turning at walls; grows the player on contact.
class MushRoom : public AConsumItem {
 public:
  Direction startDirection = Direction::Right;
  float velocity = 1.5f;
  float maxHeight = 1.0f;

  void Awake() override;
  void Update() override;
  void DoAnim() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  /// Starts walking: activates itself, enables its collider.
  void StartMove();
  bool AllowMove() const { return _allowMove; }
  float CurrentDirection() const { return _currentDirection; }

 private:
  eng::Rigidbody2D* _rigidbody = nullptr;
  bool _allowMove = false;
  float _currentDirection = 1.0f;
  eng::Vec2 _right{1.0f, 0.0f};
  eng::BoxCollider2D* _boxCollider = nullptr;
  eng::Vec2 _velocity{};
};

/// Rises out of its tile; touching it only removes it.
class Bomb : public AConsumItem {
 public:
  float maxHeight = 1.0f;

  void Awake() override;
  void DoAnim() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;

 private:
  eng::Sequence _sequence;
  eng::BoxCollider2D* _boxCollider = nullptr;
};

/// Equips the grab hand (and grows the player).
class HandItem : public AConsumItem {
 public:
  void DoAnim() override {}
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

/// Equips the coin magnet, for a rewarded ad while its ad badge is shown.
class MagnetItem : public AConsumItem {
 public:
  /// The ad badge; hidden means the magnet is free.
  eng::Ref<eng::GameObject> goAds;

  void DoAnim() override {}
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  /// Gives the magnet to the touching player and removes the item.
  void ActiveMagnet(eng::Collider2D* other);
};

/// A coin placed in the level: one coin, once.
class StableCoin : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

/// A level star placed in the level; the HUD counts it through `OnEatStar`.
class StableStar : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace Tavro
