/*
 * Checks the synthesiser from single voices up to clips, looping songs and the sound bank file.
 * Sound is judged from the samples themselves: zero crossings give the pitch, peaks and mean
 * levels the loudness, and encoded bytes the repeatability. The error cases load small banks
 * written to a temporary folder, and the last test loads the game's own bank.
 */
#include "Json.h"
#include "SoundBank.h"
#include "Synth.h"
#include "SynthError.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

using namespace sfxgen;

namespace {

// A folder that lives as long as the object. It is named after the running test, so the object
// must be created inside a test body. Leftovers from an earlier run are removed first.
class TempFiles {
 public:
  TempFiles() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::filesystem::temp_directory_path() / ("sfxgen_" + std::string(info->name()));
    std::filesystem::remove_all(_dir);
    // The music folder is made up front because opening an output stream doesn't create folders.
    std::filesystem::create_directories(_dir / "music");
  }
  ~TempFiles() { std::filesystem::remove_all(_dir); }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string p = (_dir / name).string();
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

 private:
  std::filesystem::path _dir;
};

// A short filtered burst of noise, the part of the test clip that depends on the seed.
VoiceSpec NoiseHit() {
  VoiceSpec v;
  v.wave = Wave::Noise;
  v.freq = 20000;
  v.duration = 0.05;
  v.envelope = {0.001, 0.05, 0.2, 0.05, EnvelopeShape::Linear};
  v.filter = {FilterType::LowPass, 4000, 500, 1.0};
  return v;
}

}  // namespace

namespace {

// Upward zero crossings over [from, to) seconds: the fundamental frequency times the span.
int Crossings(const std::vector<float>& s, double from, double to) {
  int n = 0;
  // Starts one sample late because each step looks at the sample before it. The end must not lie
  // beyond the rendered samples.
  for (auto i = static_cast<std::size_t>(from * kSampleRate) + 1; i < static_cast<std::size_t>(to * kSampleRate); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  }
  return n;
}

// The envelope stays at full level with no attack or release, so the crossings come from the
// waveform alone.
std::vector<float> Tone(Wave wave, double freq, double seconds) {
  VoiceSpec v;
  v.wave = wave;
  v.freq = freq;
  v.duration = seconds;
  v.duty = 0.3;
  v.envelope = {0, 0, 1, 0, EnvelopeShape::Linear};
  std::vector<float> out;
  RenderVoice(v, v.freq, v.duration, 0.5, 1, out, 0, false);
  return out;
}

}  // namespace

TEST(Oscillators, SoundAtTheRequestedPitch) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
    // One second at 441 Hz gives about 441 crossings; the margin covers those lost at either end.
    EXPECT_NEAR(Crossings(Tone(w, 441, 1.0), 0, 1.0), 441, 2) << static_cast<int>(w);
  }
  // A slide of two octaves ends at its target; an arpeggio step of 12 doubles the pitch.
  VoiceSpec v;
  v.wave = Wave::Sine;
  v.freq = 200;
  v.freqEnd = 800;
  v.slideTime = 0.5;
  v.duration = 1.0;
  v.envelope = {0, 0, 1, 0, EnvelopeShape::Linear};
  std::vector<float> slide;
  RenderVoice(v, v.freq, v.duration, 0.5, 1, slide, 0, false);
  // The slide is over after 0.5 s, so the second half holds 800 Hz for 0.5 s, which is 400
  // crossings.
  EXPECT_NEAR(Crossings(slide, 0.5, 1.0), 400, 3);
  // Without the slide the base stays at 200 Hz, and the arpeggio alone changes the pitch.
  v.freqEnd.reset();
  v.arpeggio = {0, 12};
  v.arpeggioRate = 0.5;
  std::vector<float> arp;
  RenderVoice(v, v.freq, v.duration, 0.5, 1, arp, 0, false);
  // The first step is 200 Hz for 0.5 s, or 100 crossings; twelve semitones up, the second gives
  // 200.
  EXPECT_NEAR(Crossings(arp, 0, 0.5), 100, 2);
  EXPECT_NEAR(Crossings(arp, 0.5, 1.0), 200, 2);
}

TEST(ClipRendering, IsByteIdenticalForTheSameSeedAndDiffersForAnother) {
  // Combines noise, a slide, an arpeggio, vibrato and echo, so that repeatability is checked with
  // all of them at work.
  ClipSpec clip;
  clip.name = "hit";
  clip.voices = {NoiseHit()};
  VoiceSpec tone;
  tone.wave = Wave::Square;
  tone.freq = 300;
  tone.freqEnd = 900;
  tone.arpeggio = {0, 4, 7};
  tone.vibratoDepth = 0.3;
  clip.voices.push_back(tone);
  clip.echo = {0.05, 0.4, 0.3};
  clip.seed = 7;
  const auto a = EncodeWav(ToPcm16(RenderClip(clip)));
  const auto b = EncodeWav(ToPcm16(RenderClip(clip)));
  EXPECT_EQ(a, b);
  clip.seed = 8;
  EXPECT_NE(EncodeWav(ToPcm16(RenderClip(clip))), a) << "the seed drives the noise";
}

TEST(ClipRendering, NormalisesToThePeakAndEndsSilent) {
  ClipSpec clip;
  clip.name = "tone";
  VoiceSpec v;
  v.wave = Wave::Sine;
  v.freq = 440;
  v.duration = 0.2;
  // Far below the target peak of 0.5, so the clip has to be raised, not just limited.
  v.volume = 0.05;
  clip.voices = {v};
  clip.normalize = 0.5;
  const auto s = RenderClip(clip);
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  EXPECT_NEAR(peak, 0.5, 1e-4);
  // The gate is 0.2 s, and the envelope's default release makes up the remaining 0.05 s.
  EXPECT_NEAR(static_cast<double>(s.size()) / kSampleRate, 0.25, 0.01) << "gate plus release";
  EXPECT_EQ(s.back(), 0.0f);
  // With no volume the peak is zero, and no factor could bring it to the target.
  clip.voices[0].volume = 0;
  EXPECT_THROW(RenderClip(clip), SynthError) << "a silent clip is a mistake";
}

TEST(SongRendering, LastsExactlyTheLoopAndWrapsRingingNotesToTheStart) {
  SongSpec song;
  song.name = "loop";
  // Four beats at 120 per minute last 2 s. The note sounds from 1.5 s to 2 s, and its release
  // wraps round to the first 0.4 s.
  song.bpm = 120;
  song.bars = 1;
  VoiceSpec pad;
  pad.wave = Wave::Triangle;
  pad.envelope = {0.01, 0.1, 0.8, 0.4, EnvelopeShape::Linear};
  song.instruments["pad"] = pad;
  TrackSpec track;
  track.instrument = "pad";
  track.notes = ParsePattern("R:3 A4:1");  // rings 0.4 s past the end of a 2 s loop
  song.tracks = {track};
  const auto s = RenderSong(song);
  // The size must be exact: a tail added at the end would delay every repeat of the loop.
  ASSERT_EQ(s.size(), static_cast<std::size_t>(2 * kSampleRate));
  const auto loudness = [&](std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += std::fabs(s[i]);
    return sum / (to - from);
  };
  EXPECT_GT(loudness(0, kSampleRate / 10), 0.01) << "the release tail is heard at the loop start";
  // The span from 1.0 to 1.1 s lies after the wrapped tail and before the note, so nothing may
  // sound there.
  EXPECT_LT(loudness(kSampleRate, kSampleRate + kSampleRate / 10), 1e-6) << "the rest stays silent";
  // The seam: the last sample leads smoothly into the first.
  EXPECT_LT(std::fabs(s.back() - s.front()), 0.05);
}

TEST(SoundBankErrors, NameTheFileTheKeyAndWhatWasExpected) {
  TempFiles files;
  struct Case {
    const char* sounds;
    const char* song;
    const char* expected;
  };
  // The song text matters only where the bank lists music. In the length case, two bars need 8
  // beats, but the sequence plays a 4-beat pattern once.
  const Case cases[] = {
      {R"({ "clips": [ { "name": "A", "voices": [ { "wave": "sqare", "freq": 440 } ] } ] })", "",
       "clips[0].voices[0].wave: expected one of"},
      {R"({ "clips": [ { "name": "A", "voices": [ { "wave": "square" } ] } ] })", "", "missing key \"freq\""},
      {R"({ "clips": [ { "name": "A", "voices": [ { "wave": "sine", "freq": "A4", "env": { "sustain": 2 } } ] } ] })",
       "", "env.sustain: expected a level"},
      {R"({ "clips": [ { "name": "A", "voices": [ { "wave": "sine", "freq": 1 } ] }, { "name": "A", "voices": [ { "wave": "sine", "freq": 1 } ] } ] })",
       "", "listed twice"},
      {R"({ "clips": [], "music": [ { "name": "Song", "file": "music/s.json" } ] })",
       R"({ "bpm": 120, "bars": 2, "instruments": { "i": { "wave": "sine" } }, "tracks": [ { "instrument": "i", "patterns": { "a": "C4:4" }, "sequence": "a" } ] })",
       "the track lasts 4.000000 beats but the song has 8.000000"},
      {R"({ "clips": [], "music": [ { "name": "Song", "file": "music/s.json" } ] })",
       R"({ "bpm": 120, "bars": 1, "instruments": { "i": { "wave": "sine" } }, "tracks": [ { "instrument": "i", "patterns": { "a": "C4 K4:3" }, "sequence": "a" } ] })",
       "tracks[0].patterns.a: token 2 \"K4:3\""},
  };
  for (const Case& c : cases) {
    // Both files are rewritten for each case, even with empty text, so nothing carries over from
    // the case before.
    const std::string path = files.Write("sounds.json", c.sounds);
    const std::string song = files.Write("music/s.json", c.song);
    try {
      LoadSoundBank(path);
      // Records the failure without leaving the function, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.sounds;
    } catch (const SynthError& e) {
      const std::string what = e.what();
      // The fault may be in the bank or in the song, so either path will do.
      EXPECT_TRUE(what.find(path) != std::string::npos || what.find(song) != std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << what;
    }
  }
}

TEST(ShippedSounds, HaveAClipForEveryEffectOfTheGameAndLoopingMusic) {
  const SoundBank bank = LoadSoundBank(TAVRO_SOURCE_DIR "/assets/audio/sounds.json");
  const std::vector<std::string> effects = {
      "Tap",       "BreakBrick",    "EatCoin",    "EatMushroom", "EatStar",
      "KillEnemy", "ThrowBomb",     "PullFlag",   "PlayerDie",   "Jump",
      "EatFlower", "LevelComplete", "FastSpin",   "SlowSpin",    "ReceiveForetuneWheel",
      "CanonFire", "BulletImpact",  "TethraShoot"};
  std::vector<std::string> names;
  for (const ClipSpec& c : bank.clips) names.push_back(c.name);
  // Comparing whole lists catches a missing, extra or misplaced clip alike.
  EXPECT_EQ(names, effects) << "one clip per effect, in the enumeration's order";
  ASSERT_GE(bank.songs.size(), 3u);
  for (const SongSpec& s : bank.songs) {
    EXPECT_GE(s.Seconds(), 20.0) << s.name;
    EXPECT_LE(s.Seconds(), 40.0) << s.name;
  }
}
