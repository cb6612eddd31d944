// The pipe plant's own death: up to the pipe's mouth, then the plants' fade.
#include "game/enemies/EatingPlantPipe.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/Cactus.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

// A pipe plant's shot death runs in three stages: this method stops the patrol, a tween lifts the
// plant to the pipe's mouth, then CoFade takes over. _dying is set first, so a second shot or a
// stomp during those stages does nothing.
void EatingPlantPipe::DeadByBullet() {
  if (_isDead || _dying) return;
  _dying = true;
  AudioWrapper::Instance()->PlaySFX(SFX::KillEnemy);
  if (_boxCollider) _boxCollider->SetEnabled(false);
  // Stops FlyMonster::Update from writing a new patrol velocity that would compete with the tween.
  _allowMove = false;
  SetVelocity({0.0f, 0.0f});
  PlayerController::OnKillEnemy.Invoke(transform()->position());
  const eng::Vec3 p = transform()->position();
  const eng::Vec3 top = rightTopPoint ? rightTopPoint->position() : p;
  // The tween outlives this call, so its callback tests the reference before touching the plant.
  eng::Ref<EatingPlantPipe> self(this);
  eng::Tweens::Move(transform(), {top.x, top.y, p.z}, kSnapSeconds)
      .OnComplete([self] {
        if (!self) return;
        if (self->animator) self->animator->SetTrigger("Dead");
        self->StartCoroutine(self->CoFade());
      })
      .SetTarget(gameObject());
}

eng::Routine EatingPlantPipe::CoFade() {
  co_await eng::Seconds{Cactus::kFadeDelay};
  std::vector<eng::Ref<eng::SpriteRenderer>> targets;
  if (render1) targets.push_back(render1);
  if (render2) targets.push_back(render2);
  for (int k = 0; k < Cactus::kFadeFrames; ++k) {
    // With 90 frames, alpha runs from 89/90 on the first pass to exactly 0 on the last.
    const float alpha = static_cast<float>(Cactus::kFadeFrames - 1 - k) / static_cast<float>(Cactus::kFadeFrames);
    for (auto& r : targets)
      if (r) r->color.a = alpha;
    co_await eng::NextFrame{};
  }
  gameObject()->SetActive(false);
}

}  // namespace Tavro
