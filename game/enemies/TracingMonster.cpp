// The tracer: idle until the player enters its circle, then straight at it.
#include "game/enemies/TracingMonster.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/Tags.h"
#include "game/Tuning.h"

namespace Tavro {

// The circle takes its radius from `range` once here, so a later change to `range` does not resize
// it.
void TracingMonster::Awake() {
  AGroundMonster::Awake();
  if (detectionCircle) detectionCircle->SetRadius(range);
  rightEuler = eng::Quat::Euler(0.0f, 50.0f, -5.0f);
  leftEuler = eng::Quat::Euler(0.0f, 120.0f, -5.0f);
  SetMoveAnimation(Tuning::kWalkAnimationSpeed);
}

// `_target` doubles as the state: CurrentState reports Chasing while it is set, so storing the
// player here starts the chase and clearing it on exit ends it.
void TracingMonster::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other && other->gameObject() && other->gameObject()->tag == Tags::kPlayer) _target = other->gameObject();
}

void TracingMonster::OnTriggerExit2D(eng::Collider2D* other) {
  if (other && other->gameObject() && other->gameObject()->tag == Tags::kPlayer) _target = nullptr;
}

void TracingMonster::FixedUpdate() {
  switch (CurrentState()) {
    case State::Idle:
      break;
    case State::Chasing: {
      // A halted tracer keeps its target and resumes the chase once `_allowMove` is true again.
      if (!_allowMove) break;
      const eng::Vec3 p = transform()->position();
      const eng::Vec3 t = _target->transform()->position();
      // MoveTowards stops at the target, so the last step cannot overshoot; z is left out and put
      // back unchanged.
      const eng::Vec2 next =
          eng::Vec2::MoveTowards({p.x, p.y}, {t.x, t.y}, movementSpeed * eng::Time::fixedDeltaTime());
      transform()->SetPosition({next.x, next.y, p.z});
      if (animator) {
        eng::Transform* model = animator->transform();
        const eng::Quat facing = next.x > t.x ? leftEuler : rightEuler;
        // Each step closes a fixed share of the remaining turn, so the model eases round.
        model->SetRotation(eng::Quat::Lerp(model->rotation(), facing, kTurnFraction));
      }
      break;
    }
  }
}

}  // namespace Tavro
