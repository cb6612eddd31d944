// sfxgen: the ADSR amplitude envelope of a voice.
#pragma once

namespace sfxgen {

enum class EnvelopeShape {
  Linear,      ///< straight segments
  Exponential  ///< decay and release fall fast, then ease out (plucks, bells)
};

/// Attack, decay and release in seconds, sustain as a level 0..1. The gate is the time the note is
/// held; the release starts from whatever level the envelope has reached at the gate.
struct Envelope {
  double attack = 0.005;
  double decay = 0.05;
  double sustain = 1.0;
  double release = 0.05;
  EnvelopeShape shape = EnvelopeShape::Linear;

  /// Amplitude 0..1 at `t` seconds after the note starts, for a note held `gate` seconds.
  double Level(double t, double gate) const;

  /// Seconds until the envelope is silent for a note held `gate` seconds.
  double Length(double gate) const { return gate + release; }
};

}  // namespace sfxgen
