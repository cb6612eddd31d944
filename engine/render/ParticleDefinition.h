// ParticleDefinition: the data of one particle effect (JSON under the resources' "FX/" folder) and
// the cache that loads definitions by resource path. Depends on Math and nlohmann-json.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace eng {

/// A malformed particle definition: the message names the file, the key and what was expected.
class ParticleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A closed range [min, max]; a value is drawn uniformly from it.
struct FloatRange {
  float min = 0, max = 0;
};

/// Emitter shape: where new particles appear relative to the emitter.
enum class EmitShape { Point, Circle, Box };

/// One burst: `count` particles at `time` seconds after the start.
struct ParticleBurst {
  float time = 0;
  FloatRange count{1, 1};
};

/// Everything that describes an effect; see docs/frontend.md for the file format.
struct ParticleDefinition {
  std::string path;         ///< resource path, e.g. "FX/BigSplash"
  float duration = 1.0f;    ///< main duration, seconds: how long the effect emits (and is kept)
  bool looping = false;     ///< starts again after `duration`
  float startDelay = 0.0f;  ///< seconds before the first emission
  int maxParticles = 100;   ///< live particles at most
  float rate = 0.0f;        ///< particles per second during the duration
  std::vector<ParticleBurst> bursts;
  FloatRange lifetime{0.5f, 1.0f};  ///< seconds
  FloatRange speed{1.0f, 2.0f};     ///< world units per second
  FloatRange angle{0.0f, 360.0f};   ///< emission direction, degrees (0 right, 90 up)
  EmitShape shape = EmitShape::Point;
  float radius = 0.0f;                        ///< Circle: radius, world units
  Vec2 boxSize{};                             ///< Box: width and height, world units
  float gravity = 0.0f;                       ///< multiple of the world's gravity (9.81 down)
  float drag = 0.0f;                          ///< velocity lost per second (fraction)
  FloatRange size{0.2f, 0.2f};                ///< start size, world units
  float sizeEnd = 1.0f;                       ///< size at the end of a particle's life, as a multiple of its start size
  FloatRange rotation{0, 0};                  ///< start rotation, degrees
  FloatRange spin{0, 0};                      ///< degrees per second
  std::vector<Color> colors{Color::White()};  ///< colour over lifetime, equally spaced stops
  std::string sprite;  ///< "atlas/frame", or a built-in shape "@circle", "@soft", "@star", "@square", "@ring", "@spark"
  bool additive = false;
  int sortingOrder = 100;
  bool worldSpace = true;  ///< particles stay where they were emitted when the emitter moves

  /// Colour at a normalised age in [0, 1].
  Color ColorAt(float t) const;
  /// Reads a definition. Throws ParticleError naming `file` and the key.
  static ParticleDefinition FromJson(const nlohmann::json& j, const std::string& file);
};

/// Loads definitions by resource path ("FX/Name" -> "FX/Name.json" under the resource roots, see
/// eng::Resources) and keeps them for the run. Main thread only.
namespace ParticleDefinitions {
/// Registers the ".json" loader for ParticleDefinition with eng::Resources (Load does it on first use).
void RegisterLoader();
/// The definition, or nullptr when the file does not exist (a malformed file is logged as an
/// error with its file and key, and also gives nullptr). Cached by eng::Resources.
std::shared_ptr<const ParticleDefinition> Load(const std::string& resourcePath);
}  // namespace ParticleDefinitions

}  // namespace eng
