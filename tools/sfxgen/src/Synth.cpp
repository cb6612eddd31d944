/*
 * Turns clip and song descriptions into finished sample buffers. Both renderers add their voices
 * into one buffer through RenderVoice, mix in an echo built from the dry sum, and finish with
 * Normalize. A clip's buffer grows to fit its sound and is trimmed afterwards, while a song's
 * length is fixed up front and whatever rings past the end folds back to the start. Seeds are
 * derived from the description's own seed, so the same description gives the same noise.
 */
#include "Synth.h"

#include "SynthError.h"
#include "Wav.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

void Normalize(std::vector<float>& samples, double peak) {
  if (peak <= 0) return;
  float max = 0;
  for (float s : samples) max = std::max(max, std::fabs(s));
  if (max <= 0) return;
  // Quiet buffers are raised as well as loud ones lowered: with a peak of 0.9, a maximum of 1.8
  // gives k = 0.5 and a maximum of 0.45 gives k = 2.
  const float k = static_cast<float>(peak / max);
  for (float& s : samples) s *= k;
}

std::vector<float> RenderClip(const ClipSpec& clip) {
  std::vector<float> out;
  for (std::size_t i = 0; i < clip.voices.size(); ++i) {
    const VoiceSpec& v = clip.voices[i];
    // The voice index goes into the seed so that two noise voices in one clip draw different
    // sequences.
    RenderVoice(v, v.freq, v.duration, v.volume * clip.volume, clip.seed * 131u + i, out, 0, false);
  }
  if (clip.echo.delay > 0 && clip.echo.mix > 0) {
    const auto d = static_cast<std::size_t>(std::llround(clip.echo.delay * kSampleRate));
    // Room for the echoes to die away below -40 dB.
    const int taps =
        clip.echo.feedback > 0 ? static_cast<int>(std::ceil(std::log(0.01) / std::log(clip.echo.feedback))) : 1;
    // With feedback 0.5 the tail is 7 delays long, since 0.5^7 is the first power below 0.01. The
    // cap of 40 bounds the growth when feedback is near 1.
    const std::size_t dry = out.size();
    out.resize(dry + d * static_cast<std::size_t>(std::clamp(taps, 1, 40)), 0.0f);
    std::vector<float> wet(out.size(), 0.0f);
    // Must run upwards, because each wet sample reads the one a delay earlier. The dry buffer
    // stays untouched until the wet one is complete.
    for (std::size_t n = d; n < out.size(); ++n) {
      wet[n] = out[n - d] + static_cast<float>(clip.echo.feedback) * wet[n - d];
    }
    for (std::size_t n = 0; n < out.size(); ++n) out[n] += static_cast<float>(clip.echo.mix) * wet[n];
  }
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (out.empty() || peak < 1e-6f) {
    throw SynthError("clip \"" + clip.name + "\" renders as silence (check its voices' volume and envelope)");
  }
  // Trim the inaudible tail and end on a short fade so nothing clicks.
  std::size_t end = out.size();
  while (end > 0 && std::fabs(out[end - 1]) < peak * 1e-4f) --end;
  out.resize(std::max<std::size_t>(end, 1));
  // 220 samples, or 5 ms. The last sample is multiplied by 0, and fading before Normalize means
  // the final peak is measured on what is really kept.
  const std::size_t fade = std::min<std::size_t>(out.size(), kSampleRate / 200);
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
  Normalize(out, clip.normalize);
  return out;
}

std::vector<float> RenderSong(const SongSpec& song) {
  const double secondsPerBeat = 60.0 / song.bpm;
  const auto length = static_cast<std::size_t>(std::llround(song.Seconds() * kSampleRate));
  std::vector<float> out(length, 0.0f);
  // Raised before each sounding note, so the noise a note gets depends on its place in the track
  // order. Rests use up no seed.
  std::uint64_t noteSeed = song.seed * 1000003u;
  for (const TrackSpec& track : song.tracks) {
    const VoiceSpec& instrument = song.instruments.at(track.instrument);
    for (const NoteEvent& e : track.notes) {
      if (e.freqs.empty()) continue;
      // Rounded from the beat itself rather than summed note by note, so timing errors don't build
      // up: beat 3 at 120 bpm is sample 66150.
      const long long start = std::llround(e.beat * secondsPerBeat * kSampleRate);
      const double gate = e.beats * secondsPerBeat * track.gate;
      // A chord shares the track's level so that it is not louder than a single note.
      const double volume = track.volume * instrument.volume / std::sqrt(static_cast<double>(e.freqs.size()));
      for (double f : e.freqs) {
        // A frequency of 0 or less stands for the instrument's own pitch. Transposing applies in
        // both cases.
        const double freq = (f > 0 ? f : instrument.freq) * std::pow(2.0, track.transpose / 12.0);
        RenderVoice(instrument, freq, gate, volume, ++noteSeed, out, start, true);
      }
    }
  }
  if (song.echo.delay > 0 && song.echo.mix > 0) {
    // A circular feedback delay: two passes round the loop settle the echoes that cross the
    // loop point, so the wet signal is itself seamless.
    const auto d = static_cast<std::size_t>(std::llround(song.echo.delay * kSampleRate)) % length;
    std::vector<float> wet(length, 0.0f);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t n = 0; n < length; ++n) {
        // Adding length before subtracting keeps the unsigned index from going below zero. The
        // first d samples read from the end of the loop.
        const std::size_t src = (n + length - d) % length;
        wet[n] = out[src] + static_cast<float>(song.echo.feedback) * wet[src];
      }
    }
    for (std::size_t n = 0; n < length; ++n) out[n] += static_cast<float>(song.echo.mix) * wet[n];
  }
  Normalize(out, song.normalize);
  return out;
}

}  // namespace sfxgen
