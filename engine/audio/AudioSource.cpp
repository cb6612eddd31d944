// AudioSource: one-shot voices and ownership of the music track.
#include "engine/audio/AudioSource.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
namespace {
// Turns Play and Stop calls into device requests and tracks which source holds the single music
// track. Owner() is shared by all sources, while _voice is the source's own last non-looping Play.
// Stop, SetVolume and SetMute touch the music only when the caller is the owner, so a source that
// was replaced cannot silence or rescale its successor's track.
Ref<AudioSource>& Owner() {
  static Ref<AudioSource> owner;
  return owner;
}
}  // namespace

AudioSource* AudioSource::musicOwner() {
  AudioSource* s = Owner().get();
  // The owner lost the track when the device stopped it (e.g. a new device was installed).
  if (s && !Audio::device().IsMusicPlaying()) {
    Owner().reset();
    return nullptr;
  }
  return s;
}

void AudioSource::Awake() {
  // Must come before Play, which does nothing without a clip.
  if (!clip && !clipPath.empty()) clip = AudioClips::Load(clipPath);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip) return;
  AudioDevice& dev = Audio::device();
  if (loop) {
    dev.PlayMusic(*clip, EffectiveVolume());
    Owner() = this;
  } else {
    // Restarting a source cuts its own previous voice; voices of other sources go on.
    if (_voice) dev.StopVoice(_voice);
    _voice = _mute ? 0 : dev.PlayOneShot(*clip, _volume);
  }
}

void AudioSource::Stop() {
  AudioDevice& dev = Audio::device();
  if (Owner().get() == this) {
    dev.StopMusic();
    Owner().reset();
  }
  if (_voice) {
    dev.StopVoice(_voice);
    _voice = 0;
  }
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot || _mute) return;
  // The voice id is not kept, so Stop does not end this sound. The product is clamped: volume 0.8
  // at scale 1.5 gives 1.2, played at 1.
  Audio::device().PlayOneShot(*oneShot, Mathf::Clamp01(_volume * volumeScale));
}

bool AudioSource::isPlaying() const {
  if (Owner().get() == this) return Audio::device().IsMusicPlaying();
  return _voice && Audio::device().IsVoicePlaying(_voice);
}

void AudioSource::SetVolume(float volume) {
  _volume = Mathf::Clamp01(volume);
  if (Owner().get() == this) Audio::device().SetMusicVolume(EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  if (Owner().get() == this) Audio::device().SetMusicVolume(EffectiveVolume());
  if (mute && _voice) {
    Audio::device().StopVoice(_voice);
    _voice = 0;
  }
}

}  // namespace eng
