// The scene's music and effect players.
#include "game/ui/feedback/AudioWrapper.h"

#include <map>

#include "engine/core/GameObject.h"
#include "game/ui/feedback/AudioHandler.h"

namespace Tavro {

namespace {
// The clip may be named after Awake (a wrapper made in code); take it up when music starts.
eng::AudioSource* MusicWithClip(eng::AudioSource* music, const std::string& musicClip) {
  // Fills in a clip only where the source has none, so one already set wins over musicClip. A null
  // source passes through, and the callers test for it.
  if (music && !music->clip && !musicClip.empty()) {
    music->clipPath = musicClip;
    music->clip = eng::AudioClips::Load(musicClip);
  }
  return music;
}
}  // namespace

void AudioWrapper::Awake() {
  Singleton::Awake();
  // A source assigned beforehand keeps its own loop setting and clip; looping is set here just for
  // a source made here.
  if (!_musicSource.get()) {
    auto* source = gameObject()->AddComponent<eng::AudioSource>();
    source->loop = true;
    if (!musicClip.empty()) {
      source->clipPath = musicClip;
      source->clip = eng::AudioClips::Load(musicClip);
    }
    _musicSource = source;
  }
  if (!_audioSource.get()) _audioSource = gameObject()->AddComponent<eng::AudioSource>();
}

void AudioWrapper::Start() { PlayMusic(); }

void AudioWrapper::PlayMusic() {
  if (!AudioHandler::IsMusicEnabled()) return;
  if (auto* music = MusicWithClip(_musicSource.get(), musicClip)) {
    music->SetVolume(kMusicVolume);
    music->Play();
  }
}

void AudioWrapper::StopMusic() {
  if (auto* music = _musicSource.get()) music->Stop();
  AudioHandler::EnableMusic(false);
}

void AudioWrapper::JustStopMusic() {
  if (auto* music = _musicSource.get()) music->Stop();
}

// Unlike PlayMusic, this does not ask the switch first, and it turns the switch on even when there
// is no source to play.
void AudioWrapper::ReplayMusic() {
  if (auto* music = MusicWithClip(_musicSource.get(), musicClip)) {
    music->SetVolume(kMusicVolume);
    music->Play();
  }
  AudioHandler::EnableMusic(true);
}

void AudioWrapper::SwitchMusic(const std::string& clip) {
  if (clip.empty()) return;
  eng::AudioSource* music = _musicSource.get();
  // The same path alone is not enough to skip: a stopped source must start again, and one holding
  // another clip must be reloaded.
  if (clip == musicClip && music && music->clipPath == clip && music->isPlaying()) return;
  // Recorded before the switch is asked. With music off the source still receives the new clip, so
  // a later ReplayMusic starts the new song.
  musicClip = clip;
  if (music) {
    music->clipPath = clip;
    music->clip = eng::AudioClips::Load(clip);
  }
  PlayMusic();
}

void AudioWrapper::PlaySFX(SFX sfx) {
  if (!AudioHandler::IsSFXEnabled()) return;
  auto it = cacheClips.find(sfx);
  if (it == cacheClips.end()) {
    const std::string name = SFXName(sfx);
    // EatCoin loads "Audio/EatCoin". The iterator to the new entry lets fresh and cached clips
    // share the null test below.
    it = cacheClips.emplace(sfx, name.empty() ? nullptr : eng::AudioClips::Load("Audio/" + name)).first;
  }
  if (!it->second) return;
  if (auto* source = _audioSource.get()) source->PlayOneShot(it->second.get());
}

nlohmann::json AudioWrapper::Report() {
  nlohmann::json out{{"device", eng::Audio::device().Name()}};
  const eng::NullAudioDevice* device = eng::Audio::nullDevice();
  // The request list comes from the null device; with another device the report holds the device
  // name alone.
  if (!device) return out;
  nlohmann::json songs = nlohmann::json::array();
  std::map<std::string, int> sounds;
  for (const eng::AudioRequest& r : device->requests()) {
    if (r.kind == eng::AudioRequest::Kind::PlayMusic) songs.push_back(r.clip);
    // Songs keep their order and repeats, while effects are tallied: a clip's count starts at 0,
    // so three plays give 3.
    if (r.kind == eng::AudioRequest::Kind::OneShot) ++sounds[r.clip];
  }
  out["music"] = device->music();
  out["songsStarted"] = songs;
  out["sounds"] = sounds;
  return out;
}

}  // namespace Tavro
