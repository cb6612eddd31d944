// AudioDevice: the null backend and the installed-device holder.
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

// Simulates playback against a clock instead of producing sound. Each one-shot is stored with an
// end time, and the queries compare that time with Now(). Now() is real time, 0 without a World,
// and frozen while paused. Control calls also append a request stamped with the same clock. The
// Audio functions share one owning slot, which holds this backend until SetDevice replaces it.
double NullAudioDevice::Now() const {
  // A paused device's clock stands still, so voices resume where they were.
  if (_paused) return _pausedAt;
  return World::TryCurrent() ? Time::realtimeSinceStartup() : 0.0;
}

VoiceId NullAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  double now = Now();
  // Pre-increment makes the first id 1, so 0 stays free to mean "none".
  VoiceId id = ++_nextVoice;
  _voices.push_back({id, clip.path, now, now + clip.length});
  _requests.push_back({AudioRequest::Kind::OneShot, clip.path, volume, now, id});
  return id;
}

void NullAudioDevice::StopVoice(VoiceId voice) {
  std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
  _requests.push_back({AudioRequest::Kind::StopVoice, {}, 0, Now(), voice});
}

bool NullAudioDevice::IsVoicePlaying(VoiceId voice) const {
  double now = Now();
  return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice && v.end > now; });
}

std::vector<std::string> NullAudioDevice::PlayingOneShots() const {
  std::vector<std::string> out;
  double now = Now();
  for (const Voice& v : _voices)
    if (v.end > now) out.push_back(v.clip);
  return out;
}

void NullAudioDevice::PlayMusic(const AudioClip& clip, float volume) {
  _music = clip.path;
  _musicVolume = volume;
  _requests.push_back({AudioRequest::Kind::PlayMusic, clip.path, volume, Now(), 0});
}

void NullAudioDevice::SetMusicVolume(float volume) {
  _musicVolume = volume;
  _requests.push_back({AudioRequest::Kind::MusicVolume, _music, volume, Now(), 0});
}

void NullAudioDevice::StopMusic() {
  _music.clear();
  _requests.push_back({AudioRequest::Kind::StopMusic, {}, 0, Now(), 0});
}

void NullAudioDevice::SetPaused(bool paused) {
  if (paused == _paused) return;
  if (paused) {
    // Read the clock before setting the flag, because Now() returns _pausedAt once _paused is
    // true.
    _pausedAt = Now();
    _paused = true;
  } else {
    _paused = false;
    // The flag is already clear, so Now() is live again. Paused at 10 with a voice ending at 12
    // and resumed at 15, the shift is 5 and the end moves to 17: two seconds are still left.
    double shift = Now() - _pausedAt;
    for (Voice& v : _voices) v.end += shift;
  }
  _requests.push_back({paused ? AudioRequest::Kind::Pause : AudioRequest::Kind::Resume, {}, 0, Now(), 0});
}

namespace Audio {
namespace {
std::unique_ptr<AudioDevice>& Slot() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
  return device;
}
}  // namespace

AudioDevice& device() { return *Slot(); }

void SetDevice(std::unique_ptr<AudioDevice> device) {
  // The assignment destroys the previous backend, so references obtained from device() must not be
  // kept across this call.
  Slot() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(Slot().get()); }

}  // namespace Audio
}  // namespace eng
