// The raycast body: sideways, downward and upward passes and the contact rules they settle.
#include "game/controller/Controller2DHelper.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/Tags.h"
#include "game/controller/PhysicHelper.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/AGroundMonster.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/world/AMapPlatform.h"
#include "game/world/BasicBrick.h"
#include "game/world/ItemTile.h"
#include "game/world/MovingPlatform.h"

namespace Tavro {

namespace {
// Sideways rays reach at least this far beyond the skin, so a wall is seen while standing still.
constexpr float kMinSideRay = 0.02f;
// Height above the enemy's position of the head-stomp effect when an invincible player runs into it.
constexpr float kStompEffectHeight = 0.5f;

// The bat boss dies without the stomp effect; it is recognised by its registered kind.
bool IsBatBoss(const AGroundMonster* monster) { return monster->KindName() == "BossEvilBat"; }

// The effect position is read from the monster, so it must still exist after the DeadByBullet call
// that precedes this.
void SpawnHeadStomp(AGroundMonster* monster) {
  if (IsBatBoss(monster)) return;
  EffectSpawner::Spawn(EFX::JumpOnEnemyHead, monster->transform()->position() + eng::Vec3(0, kStompEffectHeight, 0));
}
}  // namespace

// References set beforehand are kept; only empty ones are looked up on this object.
void Controller2DHelper::Awake() {
  _body = GetComponent<eng::Rigidbody2D>();
  if (!boxCollider) boxCollider = GetComponent<eng::BoxCollider2D>();
  if (!playerController) playerController = GetComponent<PlayerController>();
  // The level's registry is built now, while every object of the scene exists and before any Start.
  _registry = PhysicHelper::Instance();
  CalculateDistance();
}

// Looks the registry up again when the stored reference is empty. Both passes call this first, so
// the helpers they use can read `_registry` directly.
PhysicHelper* Controller2DHelper::Registry() {
  if (!_registry) _registry = PhysicHelper::Instance();
  return _registry.get();
}

// Spreads the rays evenly over the collider's scaled size less the skin at both ends. Height 1,
// scale 2, skin 0.02 and 5 rays give (2 - 0.04) / 4 = 0.49. Each ray count must be at least 2, and
// a change of size or scale needs a new call.
void Controller2DHelper::CalculateDistance() {
  if (!boxCollider) return;
  const eng::Vec2 size = boxCollider->size();
  const eng::Vec3 scale = transform()->localScale();
  _verticalDistanceBetweenRays =
      (size.y * std::fabs(scale.y) - 2.0f * skinWidth) / static_cast<float>(totalVerticalRay - 1);
  _horizontalDistanceBetweenRays =
      (size.x * std::fabs(scale.x) - 2.0f * skinWidth) / static_cast<float>(totalHorizontalRay - 1);
}

// The origins lie one skin width inside the collider, so a ray still starts outside a surface the
// body is touching.
void Controller2DHelper::UpdateRaycastOrigin() {
  if (!boxCollider) return;
  const eng::Bounds b = boxCollider->bounds();
  const eng::Vec2 mn{b.min().x + skinWidth, b.min().y + skinWidth};
  const eng::Vec2 mx{b.max().x - skinWidth, b.max().y - skinWidth};
  _raycastOrigins.topLeft = {mn.x, mx.y};
  _raycastOrigins.bottomRight = {mx.x, mn.y};
  _raycastOrigins.bottomLeft = {mn.x, mn.y};
  _raycastOrigins.topRight = {mx.x, mx.y};
}

// Keeps the result in `_lastHit`, which HandleJumpOn and HandleCeiling read. No other cast may
// come between a hit and those calls.
eng::RaycastHit2D Controller2DHelper::Cast(eng::Vec2 origin, eng::Vec2 direction, float length) {
  _lastHit = eng::Physics2D::Raycast(origin, direction, length, groundedLayerMask);
  return _lastHit;
}

// Facing is read from the sign of the z scale of `goRotate`; without a player or that object the
// answer is false.
bool Controller2DHelper::FacingRight() const {
  PlayerController* player = playerController.get();
  return player && player->goRotate && player->goRotate->transform()->localScale().z > 0.0f;
}

bool Controller2DHelper::PlayerIsGodLike() const {
  PlayerController* player = playerController.get();
  return player && player->IsGodLike();
}

void Controller2DHelper::KillPlayer() {
  if (PlayerController* player = playerController.get()) player->Dead();
}

// True for an object tagged as an enemy that has no monster in the registry or on itself. The
// vertical passes treat touching one as deadly unless the player is invincible.
bool Controller2DHelper::IsUnregisteredEnemyObject(const eng::RaycastHit2D& hit) const {
  if (!hit.collider->gameObject()->CompareTag(Tags::kEnemy)) return false;
  PhysicHelper* registry = _registry.get();
  if (registry && registry->GetEnemy(hit.collider)) return false;
  return hit.collider->gameObject()->GetComponent<AGroundMonster>() == nullptr;
}

// Turns a speed into one step: 6 units/s over 0.02 s is 0.12 units. The sideways pass runs first
// because the vertical one reads `_caughtHorizontal`. Both only adjust `delta`; the body moves
// once, at the end, so every ray starts from the old position.
void Controller2DHelper::Move(eng::Vec2 speed) {
  UpdateRaycastOrigin();
  _collisionState.ResetSides();
  eng::Vec2 delta = speed * eng::Time::fixedDeltaTime();
  MoveHorizontal(delta);
  Movevertical(delta);
  transform()->Translate({delta.x, delta.y, 0.0f});
}

// Casts to both sides whatever the direction of travel, so that enemies and walls are noticed
// while standing still. Only a hit on the side being moved towards shortens `delta.x`.
void Controller2DHelper::MoveHorizontal(eng::Vec2& delta) {
  _isWallAhead = false;
  _caughtHorizontal = false;
  PhysicHelper* registry = Registry();
  float length = skinWidth + (std::fabs(delta.x) > kMinSideRay ? std::fabs(delta.x) : kMinSideRay);

  // Right pass.
  for (int i = 0; i < totalVerticalRay; ++i) {
    const eng::Vec2 origin{_raycastOrigins.bottomRight.x,
                           _raycastOrigins.bottomRight.y + static_cast<float>(i) * _verticalDistanceBetweenRays};
    const eng::RaycastHit2D hit = Cast(origin, eng::Vec2::Right(), length);
    if (!hit) continue;
    eng::GameObject* object = hit.collider->gameObject();
    if (object->CompareTag(Tags::kEnemy)) {
      AGroundMonster* enemy = registry ? registry->GetEnemy(hit.collider) : nullptr;
      // A collider the registry does not know may belong to a child of the monster, so the parents
      // are searched too.
      if (!enemy) enemy = object->GetComponentInParent<AGroundMonster>();
      if (!enemy) {
        // A tagged object without any monster cannot be asked CanKillPlayer, so it kills unless
        // the player is invincible.
        if (!PlayerIsGodLike()) KillPlayer();
      } else if (PlayerIsGodLike()) {
        enemy->DeadByBullet();
        SpawnHeadStomp(enemy);
      } else if (enemy->CanKillPlayer()) {
        KillPlayer();
      }
      // An enemy ends the right pass, so further rays do not strike it again, and it does not
      // count as a wall.
      break;
    }
    // A hidden item that is not yet active does not block from the side.
    if (registry && registry->ColliderHasHiddenItem(hit.collider) && !registry->GetHiddenItem(hit.collider)->IsActive())
      continue;
    // One-way platforms do not stop sideways movement, but the contact is remembered so that the
    // downward pass does not land on one the body is passing through.
    if (registry && registry->ColliderIsOneWayPlatform(hit.collider)) {
      _caughtHorizontal = true;
      continue;
    }
    // The distance runs from the inset origin, so the skin is taken off: a wall 0.05 away with a
    // skin of 0.02 leaves 0.03 to move. The shorter `length` lets later rays find only nearer
    // walls.
    if (delta.x > 0.0f) {
      _isWallAhead = true;
      const float d = hit.point.x - origin.x;
      delta.x = d - skinWidth;
      _collisionState.right = true;
      length = std::fabs(d);
    } else if (FacingRight()) {
      // Not moving right but facing a wall there: reported as a wall ahead without changing the
      // movement.
      _isWallAhead = true;
    }
    // The wall is already at the skin, so no further ray could shorten the step in a way that
    // matters.
    if (length < skinWidth + kSkinWidthFloatFudgeFactor) break;
  }

  // Left pass, with the length the right pass left.
  for (int j = 0; j < totalVerticalRay; ++j) {
    const eng::Vec2 origin{_raycastOrigins.bottomLeft.x,
                           _raycastOrigins.bottomLeft.y + static_cast<float>(j) * _verticalDistanceBetweenRays};
    const eng::RaycastHit2D hit = Cast(origin, eng::Vec2::Left(), length);
    if (!hit) continue;
    if (AGroundMonster* enemy = registry ? registry->GetEnemy(hit.collider) : nullptr) {
      if (PlayerIsGodLike()) {
        enemy->DeadByBullet();
        SpawnHeadStomp(enemy);
      } else if (enemy->CanKillPlayer()) {
        KillPlayer();
      }
    }
    if (registry && registry->ColliderHasHiddenItem(hit.collider) && !registry->GetHiddenItem(hit.collider)->IsActive())
      continue;
    if (registry && registry->ColliderIsOneWayPlatform(hit.collider)) {
      _caughtHorizontal = true;
      continue;
    }
    if (delta.x < 0.0f) {
      _isWallAhead = true;
      const float d = hit.point.x - origin.x;
      // Here `d` is negative, so the skin is added: -0.05 + 0.02 = -0.03.
      delta.x = d + skinWidth;
      _collisionState.left = true;
      length = std::fabs(d);
    } else if (!FacingRight()) {
      _isWallAhead = true;
    }
    if (length < skinWidth + kSkinWidthFloatFudgeFactor) break;
  }
}

void Controller2DHelper::Movevertical(eng::Vec2& delta) {
  // Saved before the reset, since the one-way platform case below may need to restore it.
  _groundedLastFrame = _isGrounded;
  _isGrounded = false;
  PhysicHelper* registry = Registry();
  float length = std::fabs(delta.y) + skinWidth;

  // Downward pass: three rays whatever totalHorizontalRay says (it only sets the spacing).
  for (int i = 0; i < 3; ++i) {
    const eng::Vec2 origin{_raycastOrigins.bottomLeft.x + static_cast<float>(i) * _horizontalDistanceBetweenRays,
                           _raycastOrigins.bottomLeft.y};
    const eng::RaycastHit2D hit = Cast(origin, eng::Vec2::Down(), length);
    if (!hit) continue;
    if (IsUnregisteredEnemyObject(hit) && !PlayerIsGodLike()) KillPlayer();
    if (registry && registry->ColliderHasHiddenItem(hit.collider) && !registry->GetHiddenItem(hit.collider)->IsActive())
      continue;
    // The body is overlapping the platform from the side, so it neither lands on it nor loses the
    // grounded state it had.
    if (registry && registry->ColliderIsOneWayPlatform(hit.collider) && _caughtHorizontal) {
      _isGrounded = _groundedLastFrame;
      break;
    }
    // While rising, a ray may still touch the ground just left; that must not count as standing.
    if (delta.y <= 0.0f) _isGrounded = true;
    // Runs before the step is shortened and uses the hit just cast.
    HandleJumpOn();
    if (delta.y < 0.0f) {
      const float d = hit.point.y - origin.y;
      delta.y = d + skinWidth;
      _collisionState.below = true;
      length = std::fabs(d);
    }
    MovingPlatform* platform = nullptr;
    if (registry && registry->TryGetMovigPlatform(hit.collider, platform)) {
      // Carries the player along by adding the platform's own movement to the step. The break
      // keeps a second ray from adding it twice.
      delta += platform->DeltaMovement();
      break;
    }
    if (length < skinWidth + kSkinWidthFloatFudgeFactor) break;
  }

  _isCeilinged = false;

  // Upward pass, only while still rising.
  for (int i = 0; i < 3 && delta.y > 0.0f; ++i) {
    const eng::Vec2 origin{_raycastOrigins.topLeft.x + static_cast<float>(i) * _horizontalDistanceBetweenRays,
                           _raycastOrigins.topLeft.y};
    const eng::RaycastHit2D hit = Cast(origin, eng::Vec2::Up(), length);
    if (!hit) continue;
    // One-way platforms let the body through from below.
    if (registry && registry->ColliderIsOneWayPlatform(hit.collider)) break;
    if (IsUnregisteredEnemyObject(hit) && !PlayerIsGodLike()) KillPlayer();
    // Must come before `delta.y` is cut, because hidden items respond only to a movement that is
    // still upward.
    HandleCeiling(delta);
    const float d = hit.point.y - origin.y;
    delta.y = d - skinWidth;
    _isCeilinged = true;
    _collisionState.above = true;
    length = std::fabs(d);
  }
}

// Settles what the feet touched. An enemy that can be stomped dies by the stomp even when the
// player is invincible; any other dies only to an invincible player and otherwise kills. Enemies
// are ignored while DeadCooldown holds, but platforms are still told of the hit.
void Controller2DHelper::HandleJumpOn() {
  PhysicHelper* registry = _registry.get();
  PlayerController* player = playerController.get();
  if (!registry || !_lastHit) return;
  AGroundMonster* enemy = registry->GetEnemy(_lastHit.collider);
  if (enemy && player && !player->DeadCooldown()) {
    if (enemy->canBeKillWhenJumpOn) {
      enemy->DeadByJumpOn(boxCollider.get());
      _isJumpOnEnemy = true;
    } else if (player->IsGodLike()) {
      _isJumpOnEnemy = true;
      enemy->DeadByBullet();
    } else {
      player->Dead();
    }
  }
  AMapPlatform* platform = nullptr;
  if (player && registry->TryGetPlatform(_lastHit.collider, platform)) platform->OnHit(player);
}

// Settles what the head touched. An enemy above cannot be stomped, so it dies or kills by
// invincibility alone.
void Controller2DHelper::HandleCeiling(eng::Vec2 movement) {
  PhysicHelper* registry = _registry.get();
  PlayerController* player = playerController.get();
  if (!registry || !_lastHit || !player) return;
  if (AGroundMonster* enemy = registry->GetEnemy(_lastHit.collider)) {
    if (player->IsGodLike())
      enemy->DeadByBullet();
    else
      player->Dead();
  }
  BasicBrick* brick = nullptr;
  if (registry->TryGetBasicBrick(_lastHit.collider, brick)) brick->OnHit(player->IsSupper());
  // Unlike the side and downward passes, the upward one does not skip inactive hidden items, so a
  // bump from below can reach them.
  if (movement.y > 0.0f && registry->ColliderHasHiddenItem(_lastHit.collider))
    registry->GetHiddenItem(_lastHit.collider)->OnHit();
}

}  // namespace Tavro
