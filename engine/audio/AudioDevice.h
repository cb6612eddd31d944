// AudioDevice: what the engine asks of a sound backend — overlapping one-shot voices and one looping
// music track — plus the null backend that records every request. Depends on AudioClip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

/// Identifies one playing one-shot voice; 0 is "none".
using VoiceId = std::uint64_t;

/// A sound backend. Volumes are linear in [0, 1]. Called on the main thread only; a backend may
/// mix on its own audio thread.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts a one-shot on a free voice, over whatever else plays. Returns its id, 0 when not played.
  virtual VoiceId PlayOneShot(const AudioClip& clip, float volume) = 0;
  /// Stops one voice (no effect when it already ended).
  virtual void StopVoice(VoiceId voice) = 0;
  virtual bool IsVoicePlaying(VoiceId voice) const = 0;
  /// Starts the music track, looping, at a volume; it replaces the track playing, at once.
  virtual void PlayMusic(const AudioClip& clip, float volume) = 0;
  /// Changes the music volume at once.
  virtual void SetMusicVolume(float volume) = 0;
  /// Stops the music at once.
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  /// Pauses or resumes everything (the application was minimised or restored).
  virtual void SetPaused(bool paused) = 0;
  /// Short name for logs ("null", "sdl_mixer").
  virtual std::string Name() const = 0;
};

/// One request the null backend received.
struct AudioRequest {
  enum class Kind { OneShot, StopVoice, PlayMusic, MusicVolume, StopMusic, Pause, Resume };
  Kind kind;
  std::string clip;   ///< resource path of the clip (OneShot, PlayMusic)
  float volume = 0;   ///< OneShot, PlayMusic, MusicVolume
  double time = 0;    ///< device clock when received, seconds
  VoiceId voice = 0;  ///< OneShot, StopVoice
};

/// A backend without sound: keeps what a real mixer would be playing (voices end after their
/// clip's length on the device clock, which follows the engine's real-time clock when a World
/// exists) and records every request, so tests and headless runs can check the mixing rules.
class NullAudioDevice : public AudioDevice {
 public:
  VoiceId PlayOneShot(const AudioClip& clip, float volume) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoicePlaying(VoiceId voice) const override;
  void PlayMusic(const AudioClip& clip, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override { return !_music.empty(); }
  void SetPaused(bool paused) override;
  std::string Name() const override { return "null"; }

  /// Every request in order.
  const std::vector<AudioRequest>& requests() const { return _requests; }
  void ClearRequests() { _requests.clear(); }
  /// Resource paths of the one-shots sounding now (in start order).
  std::vector<std::string> PlayingOneShots() const;
  /// The music track playing ("" for none) and its volume.
  const std::string& music() const { return _music; }
  float musicVolume() const { return _musicVolume; }
  bool paused() const { return _paused; }

 private:
  double Now() const;
  struct Voice {
    VoiceId id;
    std::string clip;
    double start, end;
  };
  std::vector<AudioRequest> _requests;
  std::vector<Voice> _voices;
  std::string _music;
  float _musicVolume = 0;
  bool _paused = false;
  double _pausedAt = 0;
  VoiceId _nextVoice = 0;
};

/// The process-wide sound backend (a NullAudioDevice until the front end installs another).
/// Main thread only.
namespace Audio {
AudioDevice& device();
/// Installs a backend; nullptr puts a fresh NullAudioDevice back. Stops nothing on the old one.
void SetDevice(std::unique_ptr<AudioDevice> device);
/// The installed backend when it is the null one, else nullptr (tests).
NullAudioDevice* nullDevice();
}  // namespace Audio

}  // namespace eng
