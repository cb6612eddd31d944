// AudioSource: a component that plays clips — overlapping one-shots, or the one looping music track.
// Depends on core and AudioDevice.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace eng {

/// Plays sounds for its object. Mixing rules: one-shots (PlayOneShot, or Play of a non-looping
/// source) overlap freely; a looping source plays on the single music track, so starting one
/// replaces the track another source was playing, at once. Volume and mute changes take effect at
/// once. Disabling or destroying the source stops its loop (a scene's music ends with the scene).
/// Main thread only.
class AudioSource : public Component {
 public:
  std::string KindName() const override { return "AudioSource"; }

  /// The clip Play uses.
  std::shared_ptr<const AudioClip> clip;
  /// Resource path loaded into `clip` on Awake when no clip was set ("Audio/MenuMusic").
  std::string clipPath;
  /// Play loops on the music track.
  bool loop = false;
  /// Play when the component first becomes active.
  bool playOnAwake = false;

  void Awake() override;
  void OnDisable() override;

  /// Starts `clip` (replacing the music track when looping). Nothing without a clip.
  void Play();
  /// Stops what Play started.
  void Stop();
  /// Plays a clip once at volume × volumeScale over anything playing; nothing when muted or null.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  /// Whether what Play started still sounds.
  bool isPlaying() const;

  float volume() const { return _volume; }
  /// Sets the volume in [0, 1] (clamped), at once.
  void SetVolume(float volume);
  bool mute() const { return _mute; }
  /// Mutes or unmutes, at once (a muted loop keeps its place on the track, silent).
  void SetMute(bool mute);

  /// The source that owns the music track now, or nullptr.
  static AudioSource* musicOwner();

 private:
  float EffectiveVolume() const { return _mute ? 0.0f : _volume; }
  float _volume = 1.0f;
  bool _mute = false;
  VoiceId _voice = 0;
};

}  // namespace eng
