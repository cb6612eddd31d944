// Canon: waits its start delay, then every `delayShoot` seconds fires a pooled cannon ball towards
// the side of its right axis on which the player stands, when the player is in range.
#include "game/world/Canon.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

namespace {
constexpr float kMinSqrDistance = 2.0f;
constexpr float kMaxSqrDistance = 2500.0f;

// Field values that hold no references need nothing from a builder.
class PlainValues final : public eng::FieldReadContext {
 public:
  eng::GameObject* ResolveObject(const nlohmann::json&) override { return nullptr; }
  std::shared_ptr<eng::Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

// Gives the ball its speed through the registered field `bulletSpeed`, so that any ball kind that
// registers that field is launched the same way.
bool SetBulletSpeed(eng::GameObject* ball, eng::Vec3 speed) {
  PlainValues context;
  bool set = false;
  for (const auto& component : ball->components()) {
    const eng::ComponentKind* kind = eng::ComponentRegistry::FindFor(*component);
    const eng::FieldInfo* field = kind ? kind->FindField("bulletSpeed") : nullptr;
    if (!field) continue;
    field->read(*component, nlohmann::json::array({speed.x, speed.y, speed.z}), context);
    set = true;
  }
  return set;
}
}  // namespace

std::optional<eng::Component::MissingSetting> Canon::CheckRequiredSettings() const {
  if (!bulletPrefab) return MissingSetting{"bulletPrefab", "not set (the cannon ball it fires)"};
  return std::nullopt;
}

void Canon::Awake() {
  if (!bulletPrefab) {
    // A cannon without its ball would only flash and bang: it stays silent and says what is missing.
    eng::Debug::LogError("Canon '" + gameObject()->Path() + "': field 'bulletPrefab' (the cannon ball) is not set");
    SetEnabled(false);
  }
  _counterDelay = delayShoot;
  facingLeft = eng::Quat::Identity();
  facingRight = eng::Quat::Euler(0.0f, 180.0f, 0.0f);
}

namespace {
eng::GameObject* FindPlayerObject() {
  PlayerController* found = eng::FindObjectOfType<PlayerController>();
  return found ? found->gameObject() : nullptr;
}
}  // namespace

void Canon::Start() {
  if (!player) player = FindPlayerObject();
}

void Canon::FixedUpdate() {
  const float step = eng::Time::fixedDeltaTime();
  if (_counterStart <= startDelayTime) {
    _counterStart += step;
    return;
  }
  if (_counterDelay < 0.0f) {
    _counterDelay = delayShoot;
    Shoot();
  }
  _counterDelay -= step;
}

void Canon::Shoot() {
  if (!player) player = FindPlayerObject();
  if (!player) return;
  const eng::Vec3 here = transform()->position();
  const eng::Vec3 toPlayer = player->transform()->position() - here;
  const float d2 = toPlayer.SqrMagnitude();
  if (d2 < kMinSqrDistance || d2 > kMaxSqrDistance) return;
  const eng::Vec3 r = transform()->right();
  const bool onRight = eng::Vec3::Dot(toPlayer, r) > 0.0f;
  if (bulletPrefab) {
    eng::GameObject* ball =
        eng::ObjectPool::Current().Spawn(bulletPrefab, here, onRight ? facingRight : facingLeft, transform());
    if (ball && !SetBulletSpeed(ball, onRight ? r * bulletSpeed : -r * bulletSpeed))
      eng::Debug::LogWarning("Canon '" + gameObject()->Path() + "': the cannon ball has no field 'bulletSpeed'");
  }
  Flash(onRight ? _rightFx.get() : _leftFx.get());
  AudioWrapper::Instance()->PlaySFX(SFX::CanonFire);
  ++_shots;
}

void Canon::Flash(eng::ParticleSystem* fx) {
  if (!fx) return;
  fx->gameObject()->SetActive(true);
  fx->Play();
  eng::Ref<eng::GameObject> flash(fx->gameObject());
  eng::Tweens::DelayedCall(fx->duration(), [flash] {
    if (flash) flash->SetActive(false);
  }).SetTarget(gameObject());
}

}  // namespace Tavro
