/*
 * Synthesises one voice sample by sample and adds it to a shared buffer. RenderVoice works out
 * when, how high and how loud each repeat sounds, and RenderOnce then runs pitch, oscillator,
 * filter and envelope in that order for each sample. Phase, noise generator and filter history are
 * local to one sounding, so repeats and overlapping notes don't affect each other. The buffer is
 * only ever added to, which lets callers layer voices in it.
 */
#include "Voice.h"

#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-limited step correction for the discontinuities of square and saw waves.
double PolyBlep(double t, double dt) {
  // Here t is the phase and dt the phase step per sample, so only the samples next to the jump are
  // changed. Just after the jump the result climbs from -1 to 0, and just before it from 0 to 1.
  // At t = 0 a square's 1.0 becomes 0, the middle of the step.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// RBJ biquad; coefficients are refreshed every few samples while the cutoff sweeps.
class Biquad {
 public:
  void Set(FilterType type, double cutoff, double q) {
    // The upper limit is 19845 Hz, which keeps the filter below half the sample rate. The floor on
    // q below keeps the division finite.
    cutoff = std::clamp(cutoff, 20.0, 0.45 * kSampleRate);
    const double w = kTwoPi * cutoff / kSampleRate;
    const double c = std::cos(w), s = std::sin(w);
    const double alpha = s / (2.0 * std::max(q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
      case FilterType::LowPass:
        b0 = (1 - c) / 2;
        b1 = 1 - c;
        b2 = (1 - c) / 2;
        break;
      case FilterType::HighPass:
        b0 = (1 + c) / 2;
        b1 = -(1 + c);
        b2 = (1 + c) / 2;
        break;
      case FilterType::BandPass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
      case FilterType::None:
        b0 = 1;
        break;
    }
    // Dividing by a0 here spares Process the division. The sample history is left alone, so a
    // sweep can change coefficients in mid-sound.
    const double a0 = 1 + alpha;
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2 * c / a0;
    _a2 = (1 - alpha) / a0;
  }
  double Process(double x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

void RenderOnce(const VoiceSpec& v, double baseFreq, double gate, double volume, std::uint64_t seed,
                std::vector<float>& out, long long startSample, bool wrap) {
  const double length = v.envelope.Length(gate);
  const long long n = static_cast<long long>(std::ceil(length * kSampleRate));
  // Past this point length is above zero, so the divisions by it further down are sound.
  if (n <= 0) return;
  // Only one-shot rendering grows the buffer. With wrap the caller must pass a buffer that already
  // has its full, non-zero size, as that size is the modulus below.
  if (!wrap && static_cast<long long>(out.size()) < startSample + n) {
    out.resize(static_cast<std::size_t>(startSample + n), 0.0f);
  }
  // Keeps the slide's interval when the voice plays at another pitch: a 440 to 880 slide started
  // at 220 ends at 440.
  const double endFreq = v.freqEnd ? *v.freqEnd * (baseFreq / v.freq) : baseFreq;
  const double slideTime = v.slideTime > 0 ? v.slideTime : length;
  Random rng(seed);
  Biquad filter;
  double phase = 0, noiseValue = rng.Bipolar();
  const long long size = static_cast<long long>(out.size());
  for (long long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double env = v.envelope.Level(t, gate);
    // Pitch: slide, then arpeggio and vibrato as semitone offsets.
    const double u = std::min(t / slideTime, 1.0);
    // Halfway from 440 to 880 the exponential slide is at about 622 Hz, the linear one at 660.
    double f = v.slideExponential ? baseFreq * std::pow(endFreq / baseFreq, u) : baseFreq + (endFreq - baseFreq) * u;
    double semis = 0;
    if (!v.arpeggio.empty()) {
      std::size_t step = static_cast<std::size_t>(t / v.arpeggioRate);
      // With three offsets at 0.05 s each, t = 0.17 gives step 3, which loops to 0 or holds at 2.
      step = v.arpeggioLoop ? step % v.arpeggio.size() : std::min(step, v.arpeggio.size() - 1);
      semis += v.arpeggio[step];
    }
    if (v.vibratoDepth > 0 && t > v.vibratoDelay) {
      semis += v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * (t - v.vibratoDelay));
    }
    if (semis != 0) f *= std::pow(2.0, semis / 12.0);
    // At most half a cycle per sample, so one subtraction is enough to wrap the phase. The lower
    // limit keeps PolyBlep from dividing by zero.
    const double dt = std::clamp(f / kSampleRate, 1e-7, 0.5);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Wave::Triangle:
        s = 1.0 - 4.0 * std::fabs(phase - 0.5);
        break;
      case Wave::Saw:
        s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Square: {
        const double duty =
            std::clamp(v.dutyEnd >= 0 ? v.duty + (v.dutyEnd - v.duty) * (t / length) : v.duty, 0.02, 0.98);
        s = phase < duty ? 1.0 : -1.0;
        s += PolyBlep(phase, dt);
        // The falling edge lies at phase = duty. Shifting the phase moves that edge to 0, where
        // PolyBlep expects the jump.
        s -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        // A pulse narrower than half the period sits off centre; remove its mean so
        // voices start and stop without a click and keep their headroom.
        s -= 2.0 * duty - 1.0;
        break;
      }
      case Wave::Noise:
        s = noiseValue;
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      // One new value per cycle makes the frequency the hold rate: 4410 Hz keeps each value for
      // about ten samples.
      if (v.wave == Wave::Noise) noiseValue = rng.Bipolar();
    }
    if (v.filter.type != FilterType::None) {
      // True at i = 0, so the coefficients are set before the first sample is filtered.
      if (i % 16 == 0) {
        const double c = v.filter.cutoffEnd > 0
                             ? v.filter.cutoff * std::pow(v.filter.cutoffEnd / v.filter.cutoff, t / length)
                             : v.filter.cutoff;
        filter.Set(v.filter.type, c, v.filter.q);
      }
      s = filter.Process(s);
    }
    // The envelope comes after the filter, so it also fades the filter's ringing.
    const double value = s * env * volume;
    long long at = startSample + i;
    if (wrap) {
      at %= size;
      // The remainder of a negative number is negative in C++: with size 100, 130 becomes 30 and
      // -5 becomes 95.
      if (at < 0) at += size;
    }
    out[static_cast<std::size_t>(at)] += static_cast<float>(value);
  }
}

}  // namespace

// Must round the same way as the sample count in RenderOnce. The voice's start offset and repeats
// are not included.
long long VoiceLength(const VoiceSpec& v, double gate) {
  return static_cast<long long>(std::ceil(v.envelope.Length(gate) * kSampleRate));
}

void RenderVoice(const VoiceSpec& v, double freq, double gate, double volume, std::uint64_t seed,
                 std::vector<float>& out, long long startSample, bool wrap) {
  // The volume passed in is used as it is, so callers multiply in the voice's own volume first.
  // With start 0, interval 0.1 and growth 2, the soundings begin at 0, 0.1 and 0.3 s.
  double offset = v.start, interval = v.repeatInterval, vol = volume, semis = 0;
  for (int r = 0; r < std::max(1, v.repeat); ++r) {
    const long long at = startSample + static_cast<long long>(std::llround(offset * kSampleRate));
    // The seed moves on with each repeat so that repeated noise bursts differ.
    RenderOnce(v, freq * std::pow(2.0, semis / 12.0), gate, vol, seed + static_cast<std::uint64_t>(r) * 7919u, out, at,
               wrap);
    offset += interval;
    interval *= v.repeatGrowth;
    vol *= v.repeatVolume;
    semis += v.repeatPitch;
  }
}

}  // namespace sfxgen
