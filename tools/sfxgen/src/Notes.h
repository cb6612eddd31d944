// sfxgen: note names and the note-string notation of music tracks.
//
// A pattern is a string of tokens separated by spaces; "|" marks bars for the reader and is
// skipped. A token is one of
//   C4, F#5, Bb3        a note (scientific pitch: A4 = 440 Hz)
//   C4+E4+G4            a chord
//   x                   a hit at the instrument's own pitch (drums)
//   R                   a rest
// optionally followed by ":<beats>" ("C4:2", "R:0.5", "E5:1/3"); without it a token lasts as long
// as the token before it (the first lasts one beat).
#pragma once

#include <string>
#include <vector>

namespace sfxgen {

/// Frequency in Hz of a note name such as "A4" or "C#5"; throws std::invalid_argument with the
/// reason for a bad name.
double NoteFrequency(const std::string& name);

struct NoteEvent {
  double beat = 0;            ///< start, in beats from the pattern's start
  double beats = 1;           ///< length in beats
  std::vector<double> freqs;  ///< Hz; empty for a rest; 0 for a hit at the instrument's pitch
};

/// Parses a pattern; throws std::invalid_argument naming the token (1-based) and what was expected.
std::vector<NoteEvent> ParsePattern(const std::string& text);

}  // namespace sfxgen
