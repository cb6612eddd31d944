// sfxgen: one synthesised voice: an oscillator with pitch slide, arpeggio and vibrato, an ADSR
// envelope and an optional swept filter, rendered (and repeated) into a sample buffer.
#pragma once

#include "Envelope.h"
#include "Random.h"

#include <optional>
#include <vector>

namespace sfxgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

struct FilterSpec {
  FilterType type = FilterType::None;
  double cutoff = 1000;  ///< Hz at the voice's start
  double cutoffEnd = 0;  ///< Hz at its end (0: no sweep)
  double q = 0.707;
};

struct VoiceSpec {
  Wave wave = Wave::Square;
  double freq = 440;              ///< Hz; for noise, the sample-and-hold rate
  std::optional<double> freqEnd;  ///< slide target, Hz
  double slideTime = 0;           ///< seconds to reach freqEnd (0: the whole voice)
  bool slideExponential = true;   ///< slide in pitch (true) or in Hz (false)
  double duty = 0.5;              ///< square pulse width at the start
  double dutyEnd = -1;            ///< pulse width at the end (negative: no sweep)
  std::vector<double> arpeggio;   ///< semitone offsets stepped through
  double arpeggioRate = 0.05;     ///< seconds per step
  bool arpeggioLoop = false;      ///< wrap round instead of holding the last step
  double vibratoDepth = 0;        ///< semitones
  double vibratoRate = 6;         ///< Hz
  double vibratoDelay = 0;        ///< seconds before vibrato starts
  Envelope envelope;
  double duration = 0.1;  ///< gate time, seconds (the release follows)
  double start = 0;       ///< offset in the clip, seconds
  double volume = 0.5;
  FilterSpec filter;
  int repeat = 1;               ///< times the voice sounds
  double repeatInterval = 0.1;  ///< seconds between repeats
  double repeatGrowth = 1;      ///< each interval is this many times the previous one
  double repeatPitch = 0;       ///< semitones added per repeat
  double repeatVolume = 1;      ///< volume factor per repeat
};

/// Adds the voice to `out` at sample `startSample` (plus the voice's own start and repeats),
/// sounding at `freq` Hz for a gate of `gate` seconds; grows `out` as needed, or, with `wrap`,
/// folds everything past its end back to the start (loops).
void RenderVoice(const VoiceSpec& voice, double freq, double gate, double volume, std::uint64_t seed,
                 std::vector<float>& out, long long startSample, bool wrap);

/// Samples a voice needs past its start for one sounding (gate plus release).
long long VoiceLength(const VoiceSpec& voice, double gate);

}  // namespace sfxgen
