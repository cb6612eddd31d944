// sfxgen: the sound descriptions. One JSON file lists every clip: one-shot effects with their
// voices, and music tracks whose songs live in files of their own. docs/assets.md gives the format.
#pragma once

#include "Notes.h"
#include "Voice.h"

#include <map>
#include <string>
#include <vector>

namespace sfxgen {

struct EchoSpec {
  double delay = 0;     ///< seconds; 0 turns the echo off
  double feedback = 0;  ///< 0..0.95
  double mix = 0;       ///< level of the echoed signal
};

struct ClipSpec {
  std::string name;  ///< output file name without ".wav"
  std::vector<VoiceSpec> voices;
  double volume = 1;
  double normalize = 0.9;  ///< peak level after mixing; 0 keeps the raw mix
  EchoSpec echo;
  std::uint64_t seed = 1;
};

struct TrackSpec {
  std::string instrument;
  double volume = 0.5;
  double transpose = 0;  ///< semitones
  double gate = 0.9;     ///< part of each note's length that is held
  std::vector<NoteEvent> notes;
};

struct SongSpec {
  std::string name;
  std::string file;
  double bpm = 120;
  int beatsPerBar = 4;
  int bars = 16;
  std::map<std::string, VoiceSpec> instruments;
  std::vector<TrackSpec> tracks;
  double normalize = 0.8;
  EchoSpec echo;
  std::uint64_t seed = 1;

  double Seconds() const { return bars * beatsPerBar * 60.0 / bpm; }
};

struct SoundBank {
  std::string path;
  std::vector<ClipSpec> clips;
  std::vector<SongSpec> songs;
  std::vector<std::string> inputs;  ///< every file read
};

/// Reads the clip list and every song it names; throws SynthError with file and key.
SoundBank LoadSoundBank(const std::string& path);

/// Reads one voice description (also used for song instruments).
VoiceSpec ParseVoice(const class Json& node, bool needsPitch);

}  // namespace sfxgen
