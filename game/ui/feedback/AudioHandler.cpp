// The stored music, effect and vibration switches and the haptic impacts.
#include "game/ui/feedback/AudioHandler.h"

#include "engine/audio/Haptics.h"
#include "game/data/GameSaver.h"

namespace Tavro {

// Keeps the feedback switches in memory and writes each change through to GameSaver. The getters
// read just the memory copy, so both InitSettings calls must run before stored choices count;
// until then the switches read as on.
void AudioHandler::InitSettings() {
  _musicEnabled = GameSaver::GetBoolean(StoredKeys::kMusic, true);
  _sfxEnabled = GameSaver::GetBoolean(StoredKeys::kSfx, true);
}
bool AudioHandler::IsMusicEnabled() { return _musicEnabled; }
bool AudioHandler::IsSFXEnabled() { return _sfxEnabled; }
// Changes the switch alone: a song already playing goes on until AudioWrapper stops it.
void AudioHandler::EnableMusic(bool enabled) {
  _musicEnabled = enabled;
  GameSaver::SetBoolean(StoredKeys::kMusic, enabled);
}
void AudioHandler::EnableSFX(bool enabled) {
  _sfxEnabled = enabled;
  GameSaver::SetBoolean(StoredKeys::kSfx, enabled);
}

void VibrationHandler::InitSettings() { _vibrationEnabled = GameSaver::GetBoolean(StoredKeys::kVibrate, true); }
bool VibrationHandler::IsVibrationEnabled() { return _vibrationEnabled; }
void VibrationHandler::EnableVibration(bool enabled) {
  _vibrationEnabled = enabled;
  GameSaver::SetBoolean(StoredKeys::kVibrate, enabled);
  // Calls Haptics directly, as Vibrate would play the medium impact instead.
  if (enabled) eng::Haptics::Impact(eng::HapticImpact::Light);
}
void VibrationHandler::Vibrate() {
  if (_vibrationEnabled) eng::Haptics::Impact(eng::HapticImpact::Medium);
}

}  // namespace Tavro
