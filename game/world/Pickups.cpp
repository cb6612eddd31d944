// The pickups: rises out of struck tiles, the mushroom's walk, and the effect of every item on the
// player who touches it.
#include "game/world/Pickups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/Layers.h"
#include "game/Tuning.h"
#include "game/controller/PlayerController.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/ui/hud/AdService.h"
#include "game/world/PlayerTouch.h"

namespace Tavro {

namespace {
// Animates items out of their tiles and applies them to the player who touches them. For the items
// that rise, DoAnim runs a tween whose end enables the collider, and for the mushroom also the
// walk, so a flower, star or bomb cannot be touched before it is out. The contact callbacks then
// look for a player, apply the effect and destroy the item, while placed coins and stars
// deactivate themselves instead. They test first whether the item is already spent, because
// several contacts can arrive for one item.
constexpr float kRiseSeconds = 1.0f;

PlayerController* PlayerOfCollision(const eng::Collision2D& collision) {
  return collision.collider ? TouchingPlayer(collision.collider) : nullptr;
}
}  // namespace

void Coin::DoAnim() {
  // The coin jumps out of its box and drops back a little before it sparkles away.
  eng::Transform* t = transform();
  const eng::Vec3 start = t->localPosition();
  eng::Sequence anim = eng::Tweens::Sequence();
  // Both targets are measured from the start position. With the default height 2 and time 0.4, the
  // coin rises 2 units in 0.24 s, then sinks to 1.2 units above its start in 0.16 s.
  anim.Append(eng::Tweens::LocalMove(t, start + eng::Vec3{0.0f, animationHeight, 0.0f}, animationTime * 0.6f))
      .Append(eng::Tweens::LocalMove(t, start + eng::Vec3{0.0f, animationHeight * 0.6f, 0.0f}, animationTime * 0.4f))
      .OnComplete([this] { OnComplete(); })
      .SetTarget(gameObject());
}

void Coin::OnComplete() {
  EffectSpawner::Spawn(EFX::PickupCoin, transform()->position());
  eng::Destroy(gameObject());
}

void RisingTriggerItem::Awake() {
  _boxCollider = GetComponent<eng::BoxCollider2D>();
  if (_boxCollider) {
    _boxCollider->SetIsTrigger(true);
    _boxCollider->SetEnabled(false);
  }
}

void RisingTriggerItem::DoAnim() {
  gameObject()->SetActive(true);
  // The target is a local position, not an offset: the item ends maxHeight above its parent's
  // origin wherever it began, so it has to be a child of its tile.
  eng::Tweens::LocalMove(transform(), {0.0f, maxHeight, 0.0f}, kRiseSeconds).OnComplete([this] {
    if (_boxCollider) _boxCollider->SetEnabled(true);
  });
}

void RisingTriggerItem::OnTriggerEnter2D(eng::Collider2D* other) {
  // A destroyed object can still receive callbacks for a while; without this test a second player
  // collider would consume the item again.
  if (gameObject()->IsDestroyed()) return;
  if (PlayerController* player = TouchingPlayer(other)) Consume(player);
}

void Flower::Consume(PlayerController* player) {
  player->Upgrade(true);
  GameDataHandler::Instance()->IncreaseFireball(5, "Flower");
  AudioWrapper::Instance()->PlaySFX(SFX::EatFlower);
  EffectSpawner::Spawn(EFX::EatFlower, transform()->position());
  eng::Destroy(gameObject());
}

void GodLikeItem::Consume(PlayerController* player) {
  player->TransformGod(false);
  AudioWrapper::Instance()->PlaySFX(SFX::EatMushroom);
  EffectSpawner::Spawn(EFX::EatGodlike, transform()->position());
  eng::Destroy(gameObject());
}

void MushRoom::Awake() {
  _rigidbody = GetComponent<eng::Rigidbody2D>();
  _boxCollider = GetComponent<eng::BoxCollider2D>();
  _currentDirection = startDirection == Direction::Left ? -1.0f : 1.0f;
}

void MushRoom::DoAnim() {
  eng::Tweens::LocalMove(transform(), {0.0f, maxHeight, 0.0f}, kRiseSeconds).OnComplete([this] { StartMove(); });
}

void MushRoom::StartMove() {
  gameObject()->SetActive(true);
  if (_boxCollider) _boxCollider->SetEnabled(true);
  // A hidden mushroom's body stays out of the simulation while it rises, so that gravity does not
  // build up a fall speed under the tween; it joins the simulation when it starts walking.
  if (_rigidbody) _rigidbody->SetSimulated(true);
  _allowMove = true;
}

void MushRoom::Update() {
  if (_allowMove && _rigidbody) {
    const eng::Vec2 dir = _right * _currentDirection;
    const float halfWidth = _boxCollider ? _boxCollider->size().x * 0.5f : 0.5f;
    // The ray starts at the leading side of the box and looks 0.1 units ahead: a box 0.8 wide
    // walking right probes from 0.4 to 0.5 units past the body's position. A hit flips the
    // direction before the velocity is set, so the turn takes effect in the same update.
    const eng::Vec2 origin = _rigidbody->position() + dir * halfWidth;
    if (eng::Physics2D::Raycast(origin, dir, 0.1f, Layers::kGroundMask)) _currentDirection = -_currentDirection;
    // Only the horizontal part is replaced; the body's own vertical speed is kept so that gravity
    // still makes the mushroom fall off ledges.
    _velocity = {_right.x * _currentDirection * velocity, _rigidbody->velocity().y};
    _rigidbody->SetVelocity(_velocity);
  }
  // Stands outside the walking branch, so a mushroom below the fall line is removed whether or not
  // it walks.
  if (transform()->position().y < Tuning::kFallLineY) eng::Destroy(gameObject());
}

void MushRoom::OnCollisionEnter2D(const eng::Collision2D& collision) {
  if (gameObject()->IsDestroyed()) return;
  PlayerController* player = PlayerOfCollision(collision);
  if (!player) return;
  // Marks the mushroom as spent before the upgrade runs; its transform can still be read for the
  // effect below.
  eng::Destroy(gameObject());
  player->Upgrade(false);
  AudioWrapper::Instance()->PlaySFX(SFX::EatMushroom);
  EffectSpawner::Spawn(EFX::EatMushRoom, transform()->position());
}

void Bomb::Awake() {
  _boxCollider = GetComponent<eng::BoxCollider2D>();
  if (_boxCollider) _boxCollider->SetEnabled(false);
  // The whole rise is built here and left paused, so DoAnim only has to start it. The collider is
  // enabled by the callback appended behind the move.
  _sequence = eng::Tweens::Sequence();
  _sequence.Append(eng::Tweens::LocalMove(transform(), {0.0f, maxHeight, 0.0f}, kRiseSeconds))
      .AppendCallback([this] {
        if (_boxCollider) _boxCollider->SetEnabled(true);
      })
      .Pause();
}

void Bomb::DoAnim() { _sequence.Play(); }

void Bomb::OnCollisionEnter2D(const eng::Collision2D& collision) {
  if (!gameObject()->IsDestroyed() && PlayerOfCollision(collision)) eng::Destroy(gameObject());
}

void HandItem::OnTriggerEnter2D(eng::Collider2D* other) {
  if (gameObject()->IsDestroyed()) return;
  PlayerController* player = TouchingPlayer(other);
  if (!player) return;
  player->Upgrade(false);
  player->ActiveHand(true);
  AudioWrapper::Instance()->PlaySFX(SFX::EatFlower);
  EffectSpawner::Spawn(EFX::PickUpHand, transform()->position());
  eng::Destroy(gameObject());
}

void MagnetItem::OnTriggerEnter2D(eng::Collider2D* other) {
  if (gameObject()->IsDestroyed() || !TouchingPlayer(other)) return;
  // A missing badge, or one hidden by itself or through a parent, makes the magnet free.
  if (!goAds || !goAds->activeInHierarchy()) {
    ActiveMagnet(other);
    return;
  }
  // Behind its badge the magnet is the reward of a rewarded ad. A touch while an ad is on screen
  // asks for nothing more; an ad that fails leaves the magnet where it is.
  AdService& ads = AdService::Current();
  if (ads.IsShowingAd()) return;
  // The ad ends long after this call, when the magnet or the collider may be gone. The callback
  // therefore holds references it can test instead of raw pointers.
  eng::Ref<MagnetItem> self(this);
  eng::Ref<eng::Collider2D> toucher(other);
  ads.ShowRewardedAds(
      "Trigger",
      [self, toucher] {
        if (MagnetItem* item = self.get(); item && toucher) item->ActiveMagnet(toucher.get());
      },
      nullptr);
}

void MagnetItem::ActiveMagnet(eng::Collider2D* other) {
  PlayerController* player = TouchingPlayer(other);
  // Checked again because this may run from the ad callback, when the magnet may already have been
  // taken.
  if (!player || gameObject()->IsDestroyed()) return;
  player->ActiveMagnet(true);
  player->SetGroundMovement({0.0f, 0.0f});
  AudioWrapper::Instance()->PlaySFX(SFX::EatFlower);
  EffectSpawner::Spawn(EFX::EatMagnet, transform()->position());
  eng::Destroy(gameObject());
}

void StableCoin::OnTriggerEnter2D(eng::Collider2D* other) {
  // The active flag doubles as the collected flag: the first touch clears it, so later contacts
  // return here and the coin counts once.
  if (!gameObject()->activeSelf() || !TouchingPlayer(other)) return;
  gameObject()->SetActive(false);
  GameDataHandler::Instance()->IncreaseCoin(1, "Trigger");
  EffectSpawner::Spawn(EFX::PickupCoin, transform()->position());
}

void StableStar::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!gameObject()->activeSelf() || !TouchingPlayer(other)) return;
  gameObject()->SetActive(false);
  AudioWrapper::Instance()->PlaySFX(SFX::EatStar);
  EffectSpawner::Spawn(EFX::PickupStar, transform()->position());
  PlayerController::OnEatStar.Invoke(transform()->position());
}

}  // namespace Tavro
