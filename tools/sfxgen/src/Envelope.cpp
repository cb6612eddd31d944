#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {
namespace {

// 1 at u = 0 down to 0 at u = 1, along a curve that drops fast and eases out.
double Fall(double u, EnvelopeShape shape) {
  u = std::clamp(u, 0.0, 1.0);
  if (shape == EnvelopeShape::Linear) return 1.0 - u;
  constexpr double k = 5.0;
  return (std::exp(-k * u) - std::exp(-k)) / (1.0 - std::exp(-k));
}

// The attack-decay-sustain part, as if the gate were held for ever.
double Held(const Envelope& e, double t) {
  if (t < 0) return 0.0;
  if (t < e.attack) return t / e.attack;
  const double td = t - e.attack;
  if (td < e.decay) return e.sustain + (1.0 - e.sustain) * Fall(td / e.decay, e.shape);
  return e.sustain;
}

}  // namespace

double Envelope::Level(double t, double gate) const {
  if (t < 0) return 0.0;
  if (t < gate) return Held(*this, t);
  const double atGate = Held(*this, gate);
  if (release <= 0) return 0.0;
  return atGate * Fall((t - gate) / release, shape);
}

}  // namespace sfxgen
