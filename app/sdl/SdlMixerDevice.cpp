// SdlMixerDevice: channel bookkeeping and the music stream.
#include "app/sdl/SdlMixerDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace Tavro::Desktop {
namespace {
// One-shots play on SDL_mixer channels and music on its single music stream, with loaded files
// kept by name until destruction. _channelVoice and _channelStart run parallel to the mixer's
// channels: PlayOneShot stamps a channel with a new voice id and start time, and StopVoice and
// IsVoicePlaying search for that id to find the channel again. An id that is no longer there
// belongs to a sound that was stopped or whose channel was reused.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlMixerDevice::SdlMixerDevice(int channels) {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    eng::Debug::LogWarning(std::string("no sound: ") + Mix_GetError());
    return;
  }
  _ok = true;
  // The arrays are sized by the number of channels the mixer reports, which may differ from the
  // number asked for.
  int n = Mix_AllocateChannels(channels);
  _channelVoice.assign(static_cast<std::size_t>(n), 0);
  _channelStart.assign(static_cast<std::size_t>(n), 0);
}

SdlMixerDevice::~SdlMixerDevice() {
  if (!_ok) return;
  // Playback stops before the chunks and music are freed, and the device closes last.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [f, c] : _chunks)
    if (c) Mix_FreeChunk(c);
  for (auto& [f, m] : _music)
    if (m) Mix_FreeMusic(m);
  Mix_CloseAudio();
}

Mix_Chunk* SdlMixerDevice::Chunk(const std::string& file) {
  if (auto it = _chunks.find(file); it != _chunks.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) eng::Debug::LogError("sound " + file + " could not be decoded: " + Mix_GetError());
  // A failed load is cached as null too, so a bad file is logged once and not decoded again; Music
  // does the same.
  return _chunks[file] = c;
}

Mix_Music* SdlMixerDevice::Music(const std::string& file) {
  if (auto it = _music.find(file); it != _music.end()) return it->second;
  Mix_Music* m = Mix_LoadMUS(file.c_str());
  if (!m) eng::Debug::LogError("music " + file + " could not be decoded: " + Mix_GetError());
  return _music[file] = m;
}

eng::VoiceId SdlMixerDevice::PlayOneShot(const eng::AudioClip& clip, float volume) {
  if (!_ok) return 0;
  Mix_Chunk* c = Chunk(clip.file);
  if (!c) return 0;
  int ch = Mix_PlayChannel(-1, c, 0);
  if (ch < 0) {
    // Every channel busy: the sound that started first gives way.
    auto oldest = std::min_element(_channelStart.begin(), _channelStart.end()) - _channelStart.begin();
    Mix_HaltChannel(static_cast<int>(oldest));
    ch = Mix_PlayChannel(static_cast<int>(oldest), c, 0);
    if (ch < 0) return 0;
  }
  Mix_Volume(ch, MixVolume(volume));
  auto idx = static_cast<std::size_t>(ch);
  if (idx >= _channelVoice.size()) return 0;
  // Ids start at 1, which leaves 0 free to mean no voice, both as a return value and in an unused
  // slot.
  _channelVoice[idx] = ++_nextVoice;
  _channelStart[idx] = SDL_GetTicks();
  return _nextVoice;
}

void SdlMixerDevice::StopVoice(eng::VoiceId voice) {
  for (std::size_t i = 0; i < _channelVoice.size(); ++i)
    if (_channelVoice[i] == voice) {
      Mix_HaltChannel(static_cast<int>(i));
      _channelVoice[i] = 0;
    }
}

bool SdlMixerDevice::IsVoicePlaying(eng::VoiceId voice) const {
  // A sound that ended by itself leaves its id in the slot, so a match alone is not enough and the
  // mixer is asked as well.
  for (std::size_t i = 0; i < _channelVoice.size(); ++i)
    if (_channelVoice[i] == voice) return Mix_Playing(static_cast<int>(i)) != 0;
  return false;
}

void SdlMixerDevice::PlayMusic(const eng::AudioClip& clip, float volume) {
  if (!_ok) return;
  Mix_Music* m = Music(clip.file);
  if (!m) return;
  Mix_HaltMusic();
  // Set before the start, so the track does not begin at the previous volume.
  Mix_VolumeMusic(MixVolume(volume));
  // A loop count of -1 repeats the track until it is halted.
  if (Mix_PlayMusic(m, -1) != 0) eng::Debug::LogError(std::string("music could not start: ") + Mix_GetError());
}

void SdlMixerDevice::SetMusicVolume(float volume) {
  if (_ok) Mix_VolumeMusic(MixVolume(volume));
}

void SdlMixerDevice::StopMusic() {
  if (_ok) Mix_HaltMusic();
}

// SDL_mixer counts paused music as playing, so this stays true during SetPaused(true).
bool SdlMixerDevice::IsMusicPlaying() const { return _ok && Mix_PlayingMusic() != 0; }

void SdlMixerDevice::SetPaused(bool paused) {
  if (!_ok) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace Tavro::Desktop
