// ParticleSystem: emission and integration.
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

// Runs one particle effect: spawns particles from a shared definition, moves them and drops the
// dead ones. Awake seeds the random stream and loads the definition, Play resets the clock, and
// Simulate advances everything on each Update. Simulate works out how many particles are due and
// Emit creates them, so bursts and the steady rate share one particle limit.
void ParticleSystem::Awake() {
  // The final OR makes the seed odd, because a xorshift state of zero would stay zero.
  _rng = static_cast<std::uint32_t>(GetInstanceID() * 2654435761u) | 1u;
  if (!_def && !definitionPath.empty()) _def = ParticleDefinitions::Load(definitionPath);
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) {
    Clear();
    Play();
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::SetDefinition(std::shared_ptr<const ParticleDefinition> definition) {
  _def = std::move(definition);
  // A null definition given while emitting ends the emission, since Play starts only when there is
  // one.
  if (_emitting) Play();
}

void ParticleSystem::Play() {
  _time = 0;
  _emitCarry = 0;
  _nextBurst = 0;
  _emitting = _def != nullptr;
}

void ParticleSystem::Stop(bool clear) {
  _emitting = false;
  if (clear) Clear();
}

float ParticleSystem::NextFloat() {
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  return static_cast<float>(_rng >> 8) / 16777215.0f;
}

void ParticleSystem::Emit(int count) {
  if (!_def) return;
  const ParticleDefinition& d = *_def;
  Vec2 origin = transform()->position().xy();
  Vec3 scale = transform()->lossyScale();
  float s = std::fabs(scale.x);
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < d.maxParticles; ++i) {
    Particle p;
    Vec2 offset{};
    if (d.shape == EmitShape::Circle) {
      float a = NextFloat() * 2.0f * Mathf::kPi;
      // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
      // which encloses a quarter of the area.
      float r = d.radius * std::sqrt(NextFloat());
      offset = {std::cos(a) * r, std::sin(a) * r};
    } else if (d.shape == EmitShape::Box) {
      offset = {(NextFloat() - 0.5f) * d.boxSize.x, (NextFloat() - 0.5f) * d.boxSize.y};
    }
    // Without worldSpace only the offset is stored, and CollectParticles adds the object's
    // position when drawing.
    p.position = d.worldSpace ? origin + offset * s : offset * s;
    float angle = Draw(d.angle) * Mathf::kDeg2Rad;
    float speed = Draw(d.speed) * s;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = Draw(d.lifetime);
    p.startSize = Draw(d.size) * s;
    p.rotation = Draw(d.rotation);
    p.spin = Draw(d.spin);
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!_def || dt <= 0) return;
  const ParticleDefinition& d = *_def;
  // Age and move the live particles first, so new ones start at age 0 this frame.
  const float g = -9.81f * d.gravity;
  // Exponential decay composes over steps: two steps of dt / 2 damp as much as one of dt.
  const float dragFactor = d.drag > 0 ? std::exp(-d.drag * dt) : 1.0f;
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y += g * dt;
    p.velocity *= dragFactor;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!_emitting) return;
  float before = _time;
  _time += dt;
  float local0 = before - d.startDelay, local1 = _time - d.startDelay;
  if (local1 < 0) return;
  // Bursts fall due when the effect's clock passes their time (also in a loop's later rounds).
  while (_nextBurst < d.bursts.size() && d.bursts[_nextBurst].time <= local1) {
    Emit(static_cast<int>(std::lround(Draw(d.bursts[_nextBurst].count))));
    ++_nextBurst;
  }
  if (d.rate > 0) {
    float from = std::max(local0, 0.0f), to = std::min(local1, d.duration);
    if (to > from) {
      // The fraction is carried over: at 10 per second and frames of 0.25 s, 2.5 are due, so 2 are
      // emitted now and 3 next time.
      _emitCarry += (to - from) * d.rate;
      int n = static_cast<int>(_emitCarry);
      _emitCarry -= static_cast<float>(n);
      Emit(n);
    }
  }
  if (local1 >= d.duration) {
    if (d.looping) {
      // The overshoot is kept and the delay is not repeated: with delay 1 and duration 2, a local
      // time of 2.1 sets the clock to 1.1.
      _time = d.startDelay + (local1 - d.duration);
      _nextBurst = 0;
    } else {
      _emitting = false;
    }
  }
}

}  // namespace eng
