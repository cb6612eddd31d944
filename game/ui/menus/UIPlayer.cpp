// The player model of a UI view.
#include "game/ui/menus/UIPlayer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/data/DesignSheets.h"

namespace Tavro {

namespace {
// The idle clip of the hero atlases, in the order it plays.
constexpr const char* kIdleFrames[] = {"idle_0", "idle_0", "idle_1", "idle_1", "idle_0", "idle_0", "idle_1", "idle_2"};
constexpr int kIdleFrameCount = static_cast<int>(sizeof(kIdleFrames) / sizeof(kIdleFrames[0]));
}  // namespace

// An id without a row, or a row without an atlas, leaves the current skin, atlas and pose
// untouched.
void UIPlayer::SetSkin(int skinId) {
  const SkinSheet* row = SkinSheet::Find(skinId);
  if (!row || row->textureBigDir.empty()) return;
  _skin = skinId;
  _atlas = row->textureBigDir;
  _idleClock = 0;
  _pose = 0;
  _poseTimer.Enter();
  if (skinnedMesh) skinnedMesh->sprite = _atlas + "/" + kIdleFrames[0];
}

void UIPlayer::SetData(int skinId, bool hideStand) {
  SetSkin(skinId);
  if (skinnedMesh) {
    skinnedMesh->gameObject()->SetActive(false);
    StartCoroutine(ShowNextFrame());
  }
  if (goStand) goStand->SetActive(!hideStand);
}

eng::Routine UIPlayer::ShowNextFrame() {
  co_await eng::NextFrame{};
  if (!skinnedMesh) co_return;
  skinnedMesh->gameObject()->SetActive(true);
  // The skin-change pose: a short squash and stretch.
  eng::Transform* t = skinnedMesh->transform();
  // A punch stopped midway leaves the scale away from 1, so it is ended and the scale reset before
  // the next one starts.
  eng::Tweens::KillTarget(t);
  t->SetLocalScale({1, 1, 1});
  eng::Tweens::PunchScale(t, {0.12f, 0.12f, 0}, 0.35f, 6, 0.8f).SetTarget(t);
}

void UIPlayer::Update() {
  if (!skinnedMesh || _atlas.empty()) return;
  // Unscaled time keeps the model moving while the game's time scale is zero.
  const float dt = eng::Time::unscaledDeltaTime();
  if (_pose > 0) {
    _poseLeft -= dt;
    // The idle clock stands still while a pose is held.
    if (_poseLeft > 0) return;
    _pose = 0;  // back to idling: a new wait
    _idleClock = 0;
    _poseTimer.Enter();
  } else if (const int pose = _poseTimer.Update(dt); pose > 0) {
    _pose = pose;
    _poseLeft = poseSeconds;
    // Poses count from 1 and the array from 0, so pose 3 shows "win".
    skinnedMesh->sprite = _atlas + "/" + kPoseFrames[pose - 1];
    return;
  }
  _idleClock += dt;
  // At 4 frames a second, a clock of 2.3 s gives floor(9.2) = 9, and 9 % 8 = 1, the second entry;
  // the whole clip lasts two seconds.
  const int frame = static_cast<int>(std::floor(_idleClock * idleFps)) % kIdleFrameCount;
  skinnedMesh->sprite = _atlas + "/" + kIdleFrames[frame];
}

}  // namespace Tavro
