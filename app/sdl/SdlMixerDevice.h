// SdlMixerDevice: the AudioDevice on SDL2_mixer — one-shots on mixing channels (the oldest is cut
// when all are busy), the looping music track on the mixer's music stream. Depends on SDL2_mixer.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Tavro::Desktop {

/// Opens the audio device on construction (check `ok()`); closes it on destruction. Main thread only.
class SdlMixerDevice : public eng::AudioDevice {
 public:
  /// `channels`: one-shots that can sound at the same time.
  explicit SdlMixerDevice(int channels = 32);
  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  /// Whether the device opened; when false every call does nothing.
  bool ok() const { return _ok; }

  eng::VoiceId PlayOneShot(const eng::AudioClip& clip, float volume) override;
  void StopVoice(eng::VoiceId voice) override;
  bool IsVoicePlaying(eng::VoiceId voice) const override;
  void PlayMusic(const eng::AudioClip& clip, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  void SetPaused(bool paused) override;
  std::string Name() const override { return "sdl_mixer"; }

 private:
  Mix_Chunk* Chunk(const std::string& file);
  Mix_Music* Music(const std::string& file);
  bool _ok = false;
  std::map<std::string, Mix_Chunk*> _chunks;
  std::map<std::string, Mix_Music*> _music;
  std::vector<eng::VoiceId> _channelVoice;
  std::vector<Uint32> _channelStart;
  eng::VoiceId _nextVoice = 0;
};

}  // namespace Tavro::Desktop
