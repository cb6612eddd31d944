// The friendly figure and its gift.
#include "game/ui/menus/NPC.h"

#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "game/Tags.h"
#include "game/controller/PlayerController.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

namespace {
// Lets a figure in the level offer the player one gift in return for a rewarded ad. Entering the
// trigger makes it face the player and, when an ad is ready, shows the offer bubble; leaving hides
// it. The bubble's button pauses the game and requests the ad, and a reward leads through
// OnGotGift to a weighted draw of coins, a power-up or god form. `_isAwarded` ends the offer for
// good, while `_adPending` blocks a second request during the first.
PlayerController* ScenePlayer(const eng::Ref<eng::GameObject>& player) {
  return player ? player->GetComponent<PlayerController>() : nullptr;
}

// Cosmetic: without the manager or a panel of the right type it returns quietly, and the gift
// already given stands.
void ShowToast(const std::string& content, const std::string& highlight) {
  PanelManager* panels = PanelManager::Instance();
  if (!panels) return;
  auto* toast = dynamic_cast<NPCRewardUI*>(panels->GetPanel("NPCReward"));
  if (!toast) return;
  panels->OpenPanel(toast);
  toast->SetContent(content, NPC::kToastSeconds, highlight);
}
}  // namespace

const std::vector<int>& NPC::Ratios() {
  // The position is the gift number used by RandomGift's switch: 65 for coins, 25 for the upgrade,
  // 10 for god form. A further entry would land in the switch's default until it gets its own
  // case.
  static const std::vector<int> ratios{65, 25, 10};
  return ratios;
}

void NPC::Awake() {
  if (_adsButton) _adsButton->onClick.Add(this, [this] { WatchAds(); });
}

void NPC::Start() {
  if (!_player)
    if (PlayerController* player = eng::FindObjectOfType<PlayerController>()) _player = player->gameObject();
  if (_player) {
    _playerPosition = _player->transform()->position();
    if (_rootToRotate) _playerPosition.y = _rootToRotate->transform()->position().y;
  }
}

void NPC::Update() {
  if (!_beginToLookAt || !_player) return;
  _playerPosition.x = _player->transform()->position().x + Offset;
  FacePlayer();
}

void NPC::FacePlayer() {
  if (!_rootToRotate) return;
  eng::Transform* root = _rootToRotate->transform();
  eng::Vec3 scale = root->localScale();
  // The size is kept and only the sign changes, so a root scaled to -1.5 becomes 1.5 when the
  // player is on the right. Equal x positions count as right.
  const float magnitude = std::fabs(scale.x);
  scale.x = _playerPosition.x < root->position().x ? -magnitude : magnitude;
  root->SetLocalScale(scale);
}

void NPC::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag(Tags::kPlayer)) return;
  if (!_player) _player = other->gameObject();
  _playerPosition.x = other->transform()->position().x + Offset;
  Activate(true);
}

void NPC::OnTriggerExit2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag(Tags::kPlayer)) return;
  Activate(false);
}

void NPC::Activate(bool active) {
  _beginToLookAt = active;
  if (_animator) _animator->SetInteger("Activate", active ? 1 : 0);
  // After the gift the figure still turns and animates, but marker and bubble are left alone.
  if (_isAwarded) return;
  if (_goMarker) _goMarker->SetActive(!active);
  if (!_adsCanvas) return;
  // With no ad ready, an approaching player falls through to the hiding code, so a bubble still
  // open from before is closed.
  if (active && AdService::Current().IsRewardedVideoAvailable()) {
    _adsCanvas->SetActive(true);
    return;
  }
  if (!_adsCanvas->activeSelf()) return;
  eng::Ref<eng::GameObject> bubble = _adsCanvas;
  const eng::Vec3 shown = bubble->transform()->localScale();
  eng::Tweens::Scale(bubble->transform(), 0.007f, 0.2f).OnComplete([bubble, shown] {
    if (!bubble) return;
    bubble->SetActive(false);
    bubble->transform()->SetLocalScale(shown);  // full size the next time it is offered
  });
}

void NPC::WatchAds() {
  eng::Debug::Log("Watch Ads");
  if (_isAwarded || _adPending) return;
  AdService& ads = AdService::Current();
  eng::Time::SetTimeScale(0.0f);
  if (!ads.IsRewardedVideoAvailable()) {
    eng::Time::SetTimeScale(1.0f);
    return;
  }
  // Whatever the ad does, the game runs again, and at most one outcome counts.
  auto settled = std::make_shared<bool>(false);
  // Both callbacks share `settled` through the shared_ptr, which outlives this call, and they hold
  // a Ref because the NPC may be gone when the ad ends.
  eng::Ref<NPC> self(this);
  // Set before the request: a callback that runs inside ShowRewardedAds clears it, and setting it
  // afterwards would block later tries.
  _adPending = true;
  ads.ShowRewardedAds(
      kAdPlacement,
      [self, settled] {
        if (*settled) return;
        *settled = true;
        // Comes before the check on `self`, so the game resumes even if the NPC no longer exists.
        eng::Time::SetTimeScale(1.0f);
        if (!self) return;
        self->_adPending = false;
        self->OnGotGift();
      },
      [self, settled] {
        if (*settled) return;
        *settled = true;
        eng::Time::SetTimeScale(1.0f);
        if (self) self->_adPending = false;
        if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("NotifyPanel");
      });
  if (!*settled && !ads.IsShowingAd()) {
    // The request ended without a video (it went away since the check): neither callback will come.
    *settled = true;
    _adPending = false;
    eng::Time::SetTimeScale(1.0f);
  }
}

void NPC::OnGotGift() {
  eng::Time::SetTimeScale(1.0f);
  if (_isAwarded) return;
  if (_adsCanvas) _adsCanvas->SetActive(false);
  if (_goMarker) _goMarker->SetActive(false);
  // Marked before the draw, so a repeated call returns early and cannot give a second gift.
  _isAwarded = true;
  RandomGift();
}

int NPC::RandomGift() {
  const int r = RandomInRatio(Ratios());
  PlayerController* player = ScenePlayer(_player);
  // Without a known player the effect appears at the NPC.
  const eng::Vec3 at = _player ? _player->transform()->position() : transform()->position();
  switch (r) {
    case 0:
      GameDataHandler::Instance()->IncreaseCoin(kCoinReward, "NPCReward");
      EffectSpawner::Spawn(EFX::PickupCoin, at);
      ShowToast("You got {0} coins", std::to_string(kCoinReward));
      break;
    case 1:
      if (player) player->Upgrade(false);
      EffectSpawner::Spawn(EFX::EatFlower, at);
      ShowToast("{0} Activated", "Shooting Skill");
      break;
    default:
      if (player) player->TransformGod(false);
      EffectSpawner::Spawn(EFX::EatGodlike, at);
      if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel("PowerUp");
      ShowToast("I have the {0}", "Power");
      break;
  }
  return r;
}

int NPC::PickInRatio(const std::vector<int>& ratio, int x) {
  if (ratio.size() < 2) return 0;
  int low = 0;
  for (std::size_t i = 0; i < ratio.size(); ++i) {
    // Each weight covers the half-open range from `low` to `high`. With 65, 25, 10 these are 0-64,
    // 65-89 and 90-99, so x = 70 misses the first and returns 1. An x outside them all gives 0.
    const int high = low + ratio[i];
    if (low <= x && x < high) return static_cast<int>(i);
    low = high;
  }
  return 0;
}

int NPC::RandomInRatio(const std::vector<int>& ratio) {
  // Fewer than two weights leave nothing to choose, so no random number is drawn.
  if (ratio.size() < 2) return 0;
  int sum = 0;
  for (int r : ratio) sum += r;
  return PickInRatio(ratio, eng::Random::Range(0, sum + 1));
}

}  // namespace Tavro
