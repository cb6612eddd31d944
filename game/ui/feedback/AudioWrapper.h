// AudioWrapper: the scene's music player and one-shot effect player, with the clip cache.
// Depends on AudioHandler, Feedback and engine/audio.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/feedback/Feedback.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

/// One per scene, reached through Singleton<AudioWrapper>. Missing sources are made on Awake: a
/// looping music source playing `musicClip`, and an effect source. Main thread only.
class AudioWrapper : public Essentials::Scripts::Tools::Singleton<AudioWrapper> {
 public:
  std::string KindName() const override { return "AudioWrapper"; }
  void Awake() override;
  void Start() override;

  /// Plays the music at volume 0.1 when music is on.
  void PlayMusic();
  /// Stops the music and switches music off (stored).
  void StopMusic();
  /// Stops the music, leaving the switch as it is (end of a level).
  void JustStopMusic();
  /// Plays the music at volume 0.1 and switches music on (stored).
  void ReplayMusic();
  /// Makes `clip` ("Audio/MusicBoss") the scene's music from now on and, when music is on, starts it
  /// at once in place of the song playing. Nothing changes when it is already the scene's music and
  /// playing, so the song does not restart. An empty path is ignored.
  void SwitchMusic(const std::string& clip);
  /// Plays the effect's clip once over anything playing; nothing when effects are off or the clip
  /// does not exist. Clips are loaded once and cached, missing ones too.
  void PlaySFX(SFX sfx);

  /// Audio resource of the scene's music ("Audio/Menu"); used when `_musicSource` is not set.
  std::string musicClip;
  eng::Ref<eng::AudioSource> _musicSource;
  eng::Ref<eng::AudioSource> _audioSource;
  std::map<SFX, std::shared_ptr<const eng::AudioClip>> cacheClips;

  static constexpr float kMusicVolume = 0.1f;

  /// What the sound device was asked for, for the run's dump: the device's name and, with the null
  /// device (headless runs and tests), the song on the music track ("" for none), every song started
  /// in order and how many times each one-shot clip was played.
  static nlohmann::json Report();
};

}  // namespace Tavro
