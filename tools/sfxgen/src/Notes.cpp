/*
 * Converts note names to frequencies and pattern strings to a list of timed events. The parser
 * walks the tokens with a running beat position and a remembered length, and hands each name of a
 * chord to the frequency conversion. Failures surface as std::invalid_argument, to which the
 * parser adds the token's number and text.
 */
#include "Notes.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace sfxgen {
namespace {

// Accepts a decimal or a fraction: "1/3" splits into 1 and 3 and gives 0.333. Comparing used with
// the text length rejects trailing characters, which std::stod would ignore. The text "bad" does
// not reach the user, as ParsePattern catches it and writes its own message.
double ParseBeats(const std::string& s) {
  std::size_t used = 0;
  const auto slash = s.find('/');
  double v = 0;
  if (slash != std::string::npos) {
    const double a = std::stod(s.substr(0, slash), &used);
    if (used != slash) throw std::invalid_argument("bad");
    const std::string rest = s.substr(slash + 1);
    const double b = std::stod(rest, &used);
    if (used != rest.size() || b == 0) throw std::invalid_argument("bad");
    v = a / b;
  } else {
    v = std::stod(s, &used);
    if (used != s.size()) throw std::invalid_argument("bad");
  }
  if (!(v > 0)) throw std::invalid_argument("bad");
  return v;
}

}  // namespace

double NoteFrequency(const std::string& name) {
  // Semitones above C, not above A, because the octave number changes at C.
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) throw std::invalid_argument("\"" + name + "\" is not a note (expected e.g. C4, F#5, Bb3)");
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') {
    throw std::invalid_argument("\"" + name + "\" is not a note (expected a letter A-G, e.g. C4, F#5, Bb3)");
  }
  // An accidental may step outside 0..11 and needs no wrapping: Cb4 gives -1, hence MIDI note 59,
  // the same as B3.
  int semi = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semi;
    ++i;
  } else if (name[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= name.size()) throw std::invalid_argument("\"" + name + "\" has no octave (expected e.g. C4)");
  int octave = 0;
  std::size_t used = 0;
  try {
    octave = std::stoi(name.substr(i), &used);
  } catch (const std::exception&) {
    // Zero marks a failed conversion, so text that is not a number and one that is too large share
    // the error below.
    used = 0;
  }
  if (used == 0 || i + used != name.size() || octave < 0 || octave > 9) {
    throw std::invalid_argument("\"" + name + "\" has a bad octave (expected 0-9)");
  }
  // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C4 gives 60, about 261.63 Hz.
  const int midi = 12 * (octave + 1) + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<NoteEvent> ParsePattern(const std::string& text) {
  std::vector<NoteEvent> out;
  std::istringstream in(text);
  std::string token;
  double beat = 0, last = 1;
  int index = 0;
  while (in >> token) {
    // Bars are skipped before the count goes up, so token numbers in messages leave them out.
    if (token == "|") continue;
    ++index;
    std::string head = token, dur;
    if (const auto colon = token.find(':'); colon != std::string::npos) {
      head = token.substr(0, colon);
      dur = token.substr(colon + 1);
    }
    const std::string where = "token " + std::to_string(index) + " \"" + token + "\": ";
    NoteEvent e;
    e.beat = beat;
    if (!dur.empty()) {
      try {
        last = ParseBeats(dur);
      } catch (const std::exception&) {
        throw std::invalid_argument(where + "bad length \"" + dur + "\" (expected beats above 0, e.g. 1, 0.5, 1/3)");
      }
    }
    e.beats = last;
    if (head == "R" || head == "r") {
      // a rest: no frequencies
    } else if (head == "x" || head == "X") {
      e.freqs.push_back(0);
    } else {
      // Splits the chord at each plus sign. An empty piece, as in "C4+", is refused by
      // NoteFrequency as too short.
      std::size_t start = 0;
      while (true) {
        const auto plus = head.find('+', start);
        const std::string name = head.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        try {
          e.freqs.push_back(NoteFrequency(name));
        } catch (const std::invalid_argument& err) {
          throw std::invalid_argument(where + err.what());
        }
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
    }
    // Rests advance the position and are stored as well, which lets a caller measure a pattern
    // that ends in silence. "C4:2 E4 R:0.5" starts its events at 0, 2 and 4 and ends at 4.5.
    beat += e.beats;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace sfxgen
