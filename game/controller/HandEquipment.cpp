// The grab hand: alternating punches that travel until they meet something, then retract.
#include "game/controller/HandEquipment.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/Tags.h"
#include "game/controller/PhysicHelper.h"
#include "game/enemies/AGroundMonster.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"

namespace Tavro {

namespace {
// The hand's probe starts this far below the hand and reaches this far ahead, world units.
constexpr float kProbeDrop = 0.2f;
constexpr float kProbeLength = 0.1f;

// Volumes the fist passes through.
bool PassesThrough(const eng::GameObject* object) {
  return object->CompareTag(Tags::kRange) || object->CompareTag(Tags::kWater) ||
         object->CompareTag(Tags::kReviveMilestone);
}
}  // namespace

void Hand::Awake() { _localPosition = transform()->localPosition(); }

void Hand::OnDisable() {
  // Dropped mid-punch: the next equip starts from rest.
  eng::Tweens::KillTarget(transform());
  transform()->SetLocalPosition(_localPosition);
  _isPunching = false;
}

void Hand::Punch(float distance, float time, eng::Vec3 direction) {
  if (_isPunching || time <= 0.0f) return;
  StartCoroutine(PunchRoutine(distance, time, direction));
}

eng::Routine Hand::PunchRoutine(float distance, float time, eng::Vec3 direction) {
  _isPunching = true;
  const float stepLength = eng::Time::fixedDeltaTime();
  const float step = distance * stepLength / time;
  AudioWrapper::Instance()->PlaySFX(SFX::TethraShoot);
  // Whole steps, so a float sum of step lengths that falls a hair short of `time` adds no extra step.
  const int steps = static_cast<int>(std::ceil(time / stepLength - 1e-4f));
  for (int i = 0; i < steps; ++i) {
    transform()->Translate(direction * step);
    const eng::Vec3 p = transform()->position();
    const eng::RaycastHit2D hit =
        eng::Physics2D::Raycast({p.x, p.y - kProbeDrop}, {direction.x, direction.y}, kProbeLength);
    if (!hit || PassesThrough(hit.collider->gameObject())) {
      co_await eng::NextFixedStep{};
      continue;
    }
    PhysicHelper* registry = PhysicHelper::Instance();
    if (AGroundMonster* enemy = registry ? registry->GetEnemy(hit.collider) : nullptr) {
      // A cannon ball is destroyed the way a stomp destroys it; anything else dies as if shot.
      if (enemy->KindName() == "CanonBullet")
        enemy->DeadByJumpOn(nullptr);
      else
        enemy->DeadByBullet();
      EffectSpawner::Spawn(EFX::JumpOnEnemyHead, {hit.point.x, hit.point.y, 0.0f});
    }
    break;
  }
  eng::Tweens::LocalMove(transform(), _localPosition, time * 0.5f).OnComplete([this] { _isPunching = false; });
}

void HandEquipment::Active(bool active) { gameObject()->SetActive(active); }

void HandEquipment::Punch() {
  const bool facingLeft = rotation && rotation->transform()->localScale().z < 0.0f;
  const eng::Vec3 direction = facingLeft ? _left : _right;
  Hand* hand = _punchLeftHand ? leftHand.get() : rightHand.get();
  if (hand) hand->Punch(punchDistance, punchTime, direction);
  _punchLeftHand = !_punchLeftHand;
}

}  // namespace Tavro
