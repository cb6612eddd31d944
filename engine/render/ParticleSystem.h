// ParticleSystem: plays a particle definition at its object — emission, motion, colour and size over
// life — and hands its live particles to the renderer. Depends on core and ParticleDefinition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleDefinition.h"

namespace eng {

/// One live particle (world units and seconds).
struct Particle {
  Vec2 position{};
  Vec2 velocity{};
  float age = 0, lifetime = 1;
  float startSize = 0.2f;
  float rotation = 0, spin = 0;
};

/// A particle effect on an object. With `playOnEnable` (the default) it starts from the beginning
/// every time its object is activated, so pooled copies replay when taken. It advances in Update on
/// scaled game time and uses its own random stream (seeded from the instance id), so effects never
/// change the game's random sequence. Main thread only.
class ParticleSystem : public Component {
 public:
  std::string KindName() const override { return "ParticleSystem"; }

  /// Resource path of the definition ("FX/Name"); loaded on Awake when no definition was set.
  std::string definitionPath;
  /// Start playing whenever the component becomes active.
  bool playOnEnable = true;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// Uses a definition (and restarts when playing).
  void SetDefinition(std::shared_ptr<const ParticleDefinition> definition);
  const ParticleDefinition* definition() const { return _def.get(); }
  /// The main duration in seconds (0 without a definition).
  float duration() const { return _def ? _def->duration : 0.0f; }

  /// Starts from the beginning (live particles are kept).
  void Play();
  /// Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear() { _particles.clear(); }
  /// Emitting or still showing particles.
  bool isPlaying() const { return _emitting || !_particles.empty(); }
  bool isEmitting() const { return _emitting; }
  std::size_t particleCount() const { return _particles.size(); }
  const std::vector<Particle>& particles() const { return _particles; }
  /// Seconds since Play.
  float time() const { return _time; }

  /// Advances by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);
  /// Emits `count` particles now.
  void Emit(int count);

 private:
  float NextFloat();
  float Draw(FloatRange r) { return r.min + (r.max - r.min) * NextFloat(); }

  std::shared_ptr<const ParticleDefinition> _def;
  std::vector<Particle> _particles;
  float _time = 0, _emitCarry = 0;
  std::size_t _nextBurst = 0;
  bool _emitting = false;
  std::uint32_t _rng = 0;
};

}  // namespace eng
