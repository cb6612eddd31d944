/*
 * Builds the description of a whole sound bank from its JSON file and the song files it names.
 * Loading goes through the clips first, then the music entries, each of which opens a further
 * file; clips and song instruments share one voice parser. Objects are checked for unknown keys
 * before their values are read, and the first bad value ends the load with an error naming its
 * file and place. Optional values fall back to a default, and noise seeds are derived from the
 * bank's seed unless a clip or song gives its own.
 */
#include "SoundBank.h"

#include "Json.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

namespace sfxgen {
namespace {

namespace fs = std::filesystem;

Wave ParseWave(const Json& n) {
  const std::string s = n.Str();
  if (s == "sine") return Wave::Sine;
  if (s == "square") return Wave::Square;
  if (s == "saw") return Wave::Saw;
  if (s == "triangle") return Wave::Triangle;
  if (s == "noise") return Wave::Noise;
  // Fail does not return, so no value is needed after it.
  n.Fail("expected one of sine, square, saw, triangle, noise; found \"" + s + "\"");
}

// Takes either a note name or a number in Hz. NoteFrequency knows nothing of the file, so its
// reason is rethrown through Fail to gain the location.
double Pitch(const Json& n) {
  if (n.Value().is_string()) {
    try {
      return NoteFrequency(n.Str());
    } catch (const std::invalid_argument& e) {
      n.Fail(e.what());
    }
  }
  const double f = n.Number();
  if (!(f > 0)) n.Fail("expected a frequency above 0 Hz");
  return f;
}

EchoSpec ParseEcho(const Json& n) {
  n.ExpectObject({"delay", "feedback", "mix"});
  EchoSpec e;
  e.delay = n.Positive("delay", 0.1);
  e.feedback = n.Number("feedback", 0.3);
  e.mix = n.Number("mix", 0.3);
  // The fallback of 0.3 lies inside the range, so a failure means the key is present and can be
  // indexed for the message.
  if (e.feedback < 0 || e.feedback > 0.95) n["feedback"].Fail("expected a feedback from 0 to 0.95");
  return e;
}

// With dots and slashes refused, a name cannot bring in a directory or an extension. The cast is
// needed because std::isalnum is undefined for negative char values.
bool IsValidName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

// The seed argument is a fallback, used when the clip has no "seed" key of its own.
ClipSpec ParseClip(const Json& n, std::uint64_t seed) {
  n.ExpectObject({"name", "voices", "volume", "normalize", "echo", "seed", "comment"});
  ClipSpec c;
  c.name = n["name"].Str();
  if (!IsValidName(c.name)) n["name"].Fail("a clip name is a file name: letters, digits, _ and - only");
  c.volume = n.Number("volume", 1);
  c.normalize = n.Number("normalize", c.normalize);
  if (c.normalize < 0 || c.normalize > 1) n["normalize"].Fail("expected a peak level from 0 to 1");
  if (n.Has("echo")) c.echo = ParseEcho(n["echo"]);
  c.seed = static_cast<std::uint64_t>(n.Int("seed", static_cast<int>(seed)));
  const Json voices = n["voices"];
  voices.ExpectArray();
  if (voices.Size() == 0) voices.Fail("a clip needs at least one voice");
  // A clip's voice has no notes to take a pitch from, so true makes "freq" compulsory except for
  // noise.
  for (std::size_t i = 0; i < voices.Size(); ++i) c.voices.push_back(ParseVoice(voices[i], true));
  return c;
}

// The name comes from the bank's music entry and the rest from the song file, so a bad name is
// reported against the bank and other mistakes against the song. The parsed document must stay
// alive through the whole function, since the views point into it.
SongSpec ParseSong(const std::string& file, const Json& entry, std::uint64_t seed) {
  const nlohmann::json doc = ReadJson(file);
  const Json n(file, doc, "");
  n.ExpectObject({"bpm", "beatsPerBar", "bars", "instruments", "tracks", "normalize", "echo", "seed", "comment"});
  SongSpec s;
  s.name = entry["name"].Str();
  s.file = file;
  s.bpm = n.Positive("bpm", 120);
  s.beatsPerBar = n.Int("beatsPerBar", 4);
  s.bars = n.Int("bars", 16);
  if (s.beatsPerBar < 1 || s.bars < 1) n.Fail("beatsPerBar and bars must be at least 1");
  s.normalize = n.Number("normalize", s.normalize);
  if (n.Has("echo")) s.echo = ParseEcho(n["echo"]);
  s.seed = static_cast<std::uint64_t>(n.Int("seed", static_cast<int>(seed)));
  const Json instruments = n["instruments"];
  if (!instruments.Value().is_object()) instruments.Fail("expected an object of instrument name -> voice");
  // Instruments are read before the tracks, which refer to them by name. They may omit "freq", as
  // the notes of a track bring pitches.
  for (const auto& item : instruments.Value().items()) {
    s.instruments[item.key()] = ParseVoice(instruments[item.key()], false);
  }
  // The length in beats that each track has to fill: the defaults of 16 bars of 4 beats make 64.
  const double total = s.bars * s.beatsPerBar;
  const Json tracks = n["tracks"];
  tracks.ExpectArray();
  for (std::size_t i = 0; i < tracks.Size(); ++i) {
    const Json t = tracks[i];
    t.ExpectObject({"instrument", "volume", "transpose", "gate", "patterns", "sequence", "comment"});
    TrackSpec tr;
    tr.instrument = t["instrument"].Str();
    if (!s.instruments.contains(tr.instrument)) t["instrument"].Fail("unknown instrument \"" + tr.instrument + "\"");
    tr.volume = t.Number("volume", tr.volume);
    tr.transpose = t.Number("transpose", 0);
    tr.gate = t.Positive("gate", tr.gate);
    const Json patterns = t["patterns"];
    if (!patterns.Value().is_object()) patterns.Fail("expected an object of pattern name -> notes");
    // Every pattern is parsed once, even one the sequence does not use, so a mistake in an unused
    // pattern still stops the load.
    std::map<std::string, std::vector<NoteEvent>> parsed;
    for (const auto& item : patterns.Value().items()) {
      const Json p = patterns[item.key()];
      try {
        parsed[item.key()] = ParsePattern(p.Str());
      } catch (const std::invalid_argument& e) {
        p.Fail(e.what());
      }
    }
    // The sequence strings patterns end to end.
    const Json seq = t["sequence"];
    std::istringstream names(seq.Str());
    std::string name;
    double at = 0;
    // Each use of a pattern copies its events, shifted by the beats already laid down, and leaves
    // the parsed original untouched for the next use. A pattern "C4:3 R:1" played twice puts notes
    // at 0 and 4 and ends at 8: its final rest counts towards the length, so the repeat does not
    // start early.
    while (names >> name) {
      const auto it = parsed.find(name);
      if (it == parsed.end()) seq.Fail("unknown pattern \"" + name + "\"");
      double len = 0;
      for (const NoteEvent& e : it->second) {
        NoteEvent copy = e;
        copy.beat += at;
        tr.notes.push_back(copy);
        len = std::max(len, e.beat + e.beats);
      }
      at += len;
    }
    // Fractions such as 1/3 do not add up exactly in floating point, hence the small tolerance.
    // Beyond it, a track that is too short is refused just like one that is too long.
    if (std::fabs(at - total) > 1e-6) {
      seq.Fail("the track lasts " + std::to_string(at) + " beats but the song has " + std::to_string(total) + " (" +
               std::to_string(s.bars) + " bars of " + std::to_string(s.beatsPerBar) + ")");
    }
    s.tracks.push_back(std::move(tr));
  }
  return s;
}

}  // namespace

// Reads one voice for a clip or an instrument; needsPitch tells the two apart. Keys that are left
// out take the fallback given here or keep the value VoiceSpec starts with.
VoiceSpec ParseVoice(const Json& n, bool needsPitch) {
  n.ExpectObject({"wave", "freq", "freqEnd", "slideTime", "slide", "duty", "dutyEnd", "arpeggio", "vibrato", "env",
                  "duration", "start", "volume", "filter", "repeat", "comment"});
  VoiceSpec v;
  v.wave = ParseWave(n["wave"]);
  if (n.Has("freq")) {
    v.freq = Pitch(n["freq"]);
  } else if (needsPitch && v.wave != Wave::Noise) {
    n.Fail("missing key \"freq\" (Hz or a note name such as \"A4\")");
  } else if (v.wave == Wave::Noise) {
    v.freq = 22050;
  }
  if (n.Has("freqEnd")) v.freqEnd = Pitch(n["freqEnd"]);
  v.slideTime = n.Number("slideTime", 0);
  const std::string slide = n.Str("slide", "exp");
  if (slide != "exp" && slide != "linear") n["slide"].Fail("expected \"exp\" or \"linear\"");
  v.slideExponential = slide == "exp";
  v.duty = n.Number("duty", 0.5);
  v.dutyEnd = n.Number("dutyEnd", -1);
  if (n.Has("arpeggio")) {
    const Json a = n["arpeggio"];
    a.ExpectObject({"steps", "rate", "loop"});
    const Json steps = a["steps"];
    steps.ExpectArray();
    for (std::size_t i = 0; i < steps.Size(); ++i) v.arpeggio.push_back(steps[i].Number());
    v.arpeggioRate = a.Positive("rate", 0.05);
    v.arpeggioLoop = a.Bool("loop", false);
  }
  // The fallbacks inside apply once the key exists: an empty vibrato object means depth 0.2 at
  // rate 6, while no vibrato key leaves the fields as VoiceSpec sets them.
  if (n.Has("vibrato")) {
    const Json vib = n["vibrato"];
    vib.ExpectObject({"depth", "rate", "delay"});
    v.vibratoDepth = vib.Number("depth", 0.2);
    v.vibratoRate = vib.Positive("rate", 6);
    v.vibratoDelay = vib.Number("delay", 0);
  }
  if (n.Has("env")) {
    const Json e = n["env"];
    e.ExpectObject({"attack", "decay", "sustain", "release", "shape"});
    // The current values serve as fallbacks, so an env that gives only a release of 0.3 keeps the
    // attack of 0.005, decay of 0.05 and sustain of 1 from Envelope.
    v.envelope.attack = e.Number("attack", v.envelope.attack);
    v.envelope.decay = e.Number("decay", v.envelope.decay);
    v.envelope.sustain = e.Number("sustain", v.envelope.sustain);
    v.envelope.release = e.Number("release", v.envelope.release);
    // Zero is allowed, since Envelope compares the time with attack and decay before dividing by
    // them and returns early for a release of 0.
    if (v.envelope.attack < 0 || v.envelope.decay < 0 || v.envelope.release < 0) e.Fail("times must not be negative");
    if (v.envelope.sustain < 0 || v.envelope.sustain > 1) e["sustain"].Fail("expected a level from 0 to 1");
    const std::string shape = e.Str("shape", "linear");
    if (shape == "exp") {
      v.envelope.shape = EnvelopeShape::Exponential;
    } else if (shape != "linear") {
      e["shape"].Fail("expected \"linear\" or \"exp\"");
    }
  }
  v.duration = n.Number("duration", v.duration);
  if (v.duration < 0) n["duration"].Fail("expected a duration >= 0 seconds");
  v.start = n.Number("start", 0);
  if (v.start < 0) n["start"].Fail("expected a start >= 0 seconds");
  v.volume = n.Number("volume", v.volume);
  if (n.Has("filter")) {
    const Json f = n["filter"];
    f.ExpectObject({"type", "cutoff", "cutoffEnd", "q"});
    // The type has no fallback: a filter object without it is an error, while the other three keys
    // are optional.
    const std::string type = f["type"].Str();
    if (type == "lowpass")
      v.filter.type = FilterType::LowPass;
    else if (type == "highpass")
      v.filter.type = FilterType::HighPass;
    else if (type == "bandpass")
      v.filter.type = FilterType::BandPass;
    else
      f["type"].Fail("expected lowpass, highpass or bandpass; found \"" + type + "\"");
    v.filter.cutoff = f.Positive("cutoff", 1000);
    v.filter.cutoffEnd = f.Number("cutoffEnd", 0);
    v.filter.q = f.Positive("q", 0.707);
  }
  if (n.Has("repeat")) {
    const Json r = n["repeat"];
    r.ExpectObject({"count", "interval", "growth", "pitch", "volume"});
    v.repeat = r.Int("count", 1);
    // The fallback of 1 is in range, so "count" is present whenever this fails.
    if (v.repeat < 1 || v.repeat > 1000) r["count"].Fail("expected a count from 1 to 1000");
    v.repeatInterval = r.Positive("interval", 0.1);
    v.repeatGrowth = r.Positive("growth", 1);
    v.repeatPitch = r.Number("pitch", 0);
    v.repeatVolume = r.Number("volume", 1);
  }
  return v;
}

SoundBank LoadSoundBank(const std::string& path) {
  const nlohmann::json doc = ReadJson(path);
  const Json root(path, doc, "");
  root.ExpectObject({"seed", "clips", "music", "comment"});
  SoundBank bank;
  bank.path = path;
  bank.inputs.push_back(path);
  // With a seed of 1, the first two clips default to 1000003 and 1000004 and the first two songs
  // to 7777 and 7778. The index is part of the sum, so inserting or reordering entries changes the
  // noise seed of later ones that do not set their own.
  const auto seed = static_cast<std::uint64_t>(root.Int("seed", 1));
  std::set<std::string> names;
  const Json clips = root["clips"];
  clips.ExpectArray();
  for (std::size_t i = 0; i < clips.Size(); ++i) {
    // Each clip's noise gets its own stream unless it names a seed.
    ClipSpec c = ParseClip(clips[i], seed * 1000003u + i);
    // The set is shared with the music entries below, so a song cannot take the name of a clip
    // either.
    if (!names.insert(c.name).second) clips[i]["name"].Fail("clip \"" + c.name + "\" is listed twice");
    bank.clips.push_back(std::move(c));
  }
  if (root.Has("music")) {
    const Json music = root["music"];
    music.ExpectArray();
    for (std::size_t i = 0; i < music.Size(); ++i) {
      const Json entry = music[i];
      entry.ExpectObject({"name", "file", "comment"});
      const std::string name = entry["name"].Str();
      // The name is checked for form and duplicates before ParseSong opens the song file.
      if (!IsValidName(name)) entry["name"].Fail("a music name is a file name: letters, digits, _ and - only");
      if (!names.insert(name).second) entry["name"].Fail("\"" + name + "\" is listed twice");
      // The file is looked up relative to the bank's own directory, not the working directory; an
      // absolute path replaces it. Normalising works on the text alone, so "sounds/bank.json" with
      // "../music/a.json" becomes "music/a.json".
      const std::string file = (fs::path(path).parent_path() / entry["file"].Str()).lexically_normal().string();
      // Song files join the bank file in inputs, in the order listed, so the list names each JSON
      // file the bank was read from.
      bank.inputs.push_back(file);
      bank.songs.push_back(ParseSong(file, entry, seed * 7777u + i));
    }
  }
  return bank;
}

}  // namespace sfxgen
