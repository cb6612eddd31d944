// The player's forms and power-ups: small and tall (model, collider and animator), the blink after a
// change, invincibility with its glow and countdown panel, and the mushroom booster.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/res/Instantiate.h"
#include "game/Layers.h"
#include "game/Tuning.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/PlayerController.h"
#include "game/controller/UnderWaterMovement.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/MaterialLooks.h"
#include "game/ui/hud/Booster.h"
#include "game/ui/hud/GodLikeUI.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

namespace {
// Times the mesh is shown during a blink (two waits each).
constexpr int kBlinkShows = 8;
// The booster's mushroom appears this far above the player and falls onto it.
constexpr float kMushroomDropHeight = 5.0f;
}  // namespace

eng::Animator* PlayerController::RigAnimator(eng::GameObject* rig) {
  return rig ? rig->GetComponentInChildren<eng::Animator>(true) : nullptr;
}

eng::Material* PlayerController::godlikeMaterial() const {
  eng::SpriteRenderer* renderer = _matOwner.get();
  return renderer ? &renderer->material() : nullptr;
}

void PlayerController::SetGodlikeKeyword(bool on) {
  eng::Material* mat = godlikeMaterial();
  if (!mat) return;
  if (on)
    mat->EnableKeyword(kGodLikeKeyword);
  else
    mat->DisableKeyword(kGodLikeKeyword);
}

void PlayerController::Upgrade(bool /*canShoot*/) {
  _level = 2;
  OnEatMushRoom.Invoke(transform()->position());
  SwitchModel(true);
  StartCoroutine(BlinkRoutine(false));
}

void PlayerController::SwitchModel(bool levelUp) {
  eng::GameObject* show = levelUp ? goTallRig.get() : goShortRig.get();
  eng::GameObject* hide = levelUp ? goShortRig.get() : goTallRig.get();
  if (show) show->SetActive(true);
  if (controller2DHelper && controller2DHelper->boxCollider) {
    controller2DHelper->boxCollider->SetOffset(levelUp ? tallOffset : shortOffet);
    controller2DHelper->boxCollider->SetSize(levelUp ? tallSize : shortSize);
  }
  const bool underWater = animator && animator->GetBool(_animationUnderWaterHash);
  if (eng::Animator* next = RigAnimator(show)) animator = next;
  if (animator) animator->SetBool(_animationUnderWaterHash, underWater);
  if (hide && hide != show) hide->SetActive(false);

  if (controller2DHelper) controller2DHelper->CalculateDistance();
  if (_groundMovement) _groundMovement->ResetAnimatorHash(animator.get());
  if (_underWaterMovement) _underWaterMovement->ResetAnimatorHash(animator.get());

  if (!_isGodLike) {
    if (animator) animator->SetFloat("PowerMultiply", 1.0f);
    return;
  }
  StopAllCoroutines();
  if (animator) animator->SetFloat("PowerMultiply", powerUpSpeed);
  StartCoroutine(ColorRoutine());
}

eng::Routine PlayerController::BlinkRoutine(bool shortModel) {
  // A blink started while another runs takes over: the older one shows its mesh and stops, and only
  // the newest ends the protection, a full blink after its own start.
  const unsigned generation = ++_blinkGeneration;
  deadCooldown = true;
  eng::Physics2D::IgnoreLayerCollision(Layers::kEnemy, Layers::kPlayer, true);
  eng::Ref<eng::GameObject> mesh(shortModel ? goShortMesh.get() : goTallMesh.get());
  if (mesh) {
    if (auto* renderer = mesh->GetComponentInChildren<eng::SpriteRenderer>(true)) _matOwner = renderer;
    mesh->SetActive(false);
  }
  const auto superseded = [&] {
    if (generation == _blinkGeneration) return false;
    if (mesh) mesh->SetActive(true);
    return true;
  };
  for (int shown = 1; shown <= kBlinkShows; ++shown) {
    co_await eng::Seconds{kFlashWait};
    if (superseded()) co_return;
    if (mesh) mesh->SetActive(true);
    co_await eng::Seconds{kFlashWait};
    if (superseded()) co_return;
    if (shown < kBlinkShows && mesh) mesh->SetActive(false);
  }
  deadCooldown = false;
  eng::Physics2D::IgnoreLayerCollision(Layers::kEnemy, Layers::kPlayer, false);
}

eng::Routine PlayerController::ColorRoutine() {
  co_await eng::NextFrame{};
  SetGodlikeKeyword(true);
  if (godlikeFX) godlikeFX->SetActive(true);
}

void PlayerController::TransformGod(bool isAds) {
  const float d = static_cast<float>(isAds ? Tuning::kGodlikeAdsSeconds : Tuning::kGodlikeSeconds);
  if (_isGodLike) {
    _godlikeCounter -= d;
    if (_godlikePanel) _godlikePanel->UpdateUI(static_cast<int>(std::floor(_godlikeDuration - _godlikeCounter)));
    return;
  }
  // A new run of invincibility counts from 0, whatever an earlier run left.
  _isGodLike = true;
  _godlikeCounter = 0.0f;
  if (PanelManager* panels = PanelManager::Instance())
    _godlikePanel = dynamic_cast<GodLikeUI*>(panels->OpenPanel(kPowerUpPanel));
  _godlikeDuration = d;
  if (_godlikePanel) _godlikePanel->UpdateUI(static_cast<int>(d));
  if (animator) animator->SetFloat("PowerMultiply", powerUpSpeed);
  StartCoroutine(ColorRoutine());
}

void PlayerController::StepGodLike() {
  if (!_isGodLike) return;
  const float dt = eng::Time::deltaTime();
  _godlikeCounter += dt;
  const float remaining = _godlikeDuration - _godlikeCounter;
  const float whole = std::floor(remaining);
  // The count stops at 0: in the last second before the end the whole part would read -1.
  if (dt > remaining - whole && whole >= 0.0f && _godlikePanel) _godlikePanel->UpdateUI(static_cast<int>(whole));
  if (_godlikeCounter > _godlikeDuration + 1.0f) {
    SetGodlikeKeyword(false);
    if (godlikeFX) godlikeFX->SetActive(false);
    _godlikeCounter = 0.0f;
    _isGodLike = false;
    if (animator) animator->SetFloat("PowerMultiply", 1.0f);
    if (_godlikePanel) _godlikePanel->Close();
  }
}

void PlayerController::MushroomBooster() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (Booster::usingMushroomForThisLevel && data->IsMushroomAvailable()) {
    data->DecreaseMushroom(1, "MushRoom");
    if (!mushroom) return;
    eng::GameObject* made = eng::Instantiate(mushroom, transform()->position() + eng::Vec3(0, kMushroomDropHeight, 0),
                                             eng::Quat::Identity());
    if (made)
      if (auto* box = made->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(true);
    return;
  }
  Booster::usingMushroomForThisLevel = false;
}

}  // namespace Tavro
