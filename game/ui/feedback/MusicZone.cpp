// The stretch of a level with its own song.
#include "game/ui/feedback/MusicZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Tags.h"
#include "game/controller/PlayerController.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

// Swaps the scene's music when the player enters and restores the earlier song on a boss kill.
// _active links the two halves: the trigger sets it, and the kill handler does nothing without it.
void MusicZone::OnEnable() {
  PlayerController::OnKillBoss.Add(this, [this](eng::Vec3 position, int points) { OnBossKilled(position, points); });
}

void MusicZone::OnDisable() { PlayerController::OnKillBoss.RemoveOwner(this); }

void MusicZone::OnTriggerEnter2D(eng::Collider2D* other) {
  if (_active || !other || !other->gameObject()->CompareTag(Tags::kPlayer)) return;
  AudioWrapper* audio = AudioWrapper::Instance();
  _active = true;
  // Read before SwitchMusic, so it is the song from before the zone. The _active test above keeps
  // later entries from overwriting it.
  _levelSong = audio->musicClip;
  audio->SwitchMusic(musicClip);
}

void MusicZone::OnBossKilled(eng::Vec3, int) {
  if (!_active) return;
  _active = false;
  if (AudioWrapper* audio = AudioWrapper::TryInstance()) audio->SwitchMusic(_levelSong);
}

}  // namespace Tavro
