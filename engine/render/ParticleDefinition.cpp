// ParticleDefinition: JSON reading and the definition cache.
#include "engine/render/ParticleDefinition.h"

#include <cmath>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

#include "engine/res/AssetError.h"
#include "engine/res/FieldTraits.h"
#include "engine/res/Resources.h"

namespace eng {
namespace {

using nlohmann::json;

// Turns the JSON of a particle effect into a checked ParticleDefinition and hands it to the
// resource cache. Load registers the loader on first use; the loader reads and parses the text
// with the bounded helpers, then FromJson checks the keys and copies the values. The small readers
// report bad values through Fail as ParticleError, which the loader rethrows, like JSON errors, as
// AssetError with the resource path. Optional keys that are absent keep the struct's defaults, so
// some checks run on defaults as well as on values read.
[[noreturn]] void Fail(const std::string& file, const std::string& key, const std::string& expected) {
  throw ParticleError(file + ": " + key + ": " + expected);
}

// Every number is finite and within the asset range (kMaxAssetNumber): a huge rate or size would
// take the memory or reach the drawing as infinity.
float Number(const json& j, const std::string& file, const std::string& key) {
  if (!j.is_number()) Fail(file, key, "expected a number");
  const double d = j.get<double>();
  // The test runs on the double, before the narrowing below, so a value such as 1e300 is refused
  // instead of reaching a cast to float that cannot hold it.
  if (!std::isfinite(d) || std::fabs(d) > kMaxAssetNumber)
    Fail(file, key, "expected a finite number within -1000000..1000000, got " + j.dump());
  return static_cast<float>(d);
}

// A range is a number (min = max) or [min, max] with min <= max.
FloatRange Range(const json& j, const std::string& file, const std::string& key) {
  if (j.is_number()) return {Number(j, file, key), Number(j, file, key)};
  // The element types are part of the condition, so a mixed array such as [1, "a"] falls through
  // to the range message at the end instead of the plain number one.
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    FloatRange r{Number(j[0], file, key), Number(j[1], file, key)};
    if (r.min > r.max) Fail(file, key, "expected [min, max] with min <= max");
    return r;
  }
  Fail(file, key, "expected a number or [min, max]");
}

Color ParseColor(const json& j, const std::string& file, const std::string& key) {
  Color c;
  // The string test comes first because get<std::string> on another type throws a json exception,
  // whose message would not name this key.
  if (!j.is_string() || !Color::TryParseHtml(j.get<std::string>().c_str(), c))
    Fail(file, key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  return c;
}

// Only the keys matter: FromJson tests membership and does not read the mapped zeros. A new
// definition key must be added here too, or files that use it are refused. "comment" is accepted
// and otherwise ignored.
const std::map<std::string, int> kKnownKeys = {
    {"duration", 0}, {"looping", 0},      {"startDelay", 0}, {"maxParticles", 0}, {"rate", 0},    {"bursts", 0},
    {"lifetime", 0}, {"speed", 0},        {"angle", 0},      {"shape", 0},        {"gravity", 0}, {"drag", 0},
    {"size", 0},     {"sizeEnd", 0},      {"rotation", 0},   {"spin", 0},         {"colors", 0},  {"sprite", 0},
    {"additive", 0}, {"sortingOrder", 0}, {"worldSpace", 0}, {"comment", 0}};

}  // namespace

// Spreads the stops evenly over [0, 1] and blends the two neighbours of t. With three stops, t =
// 0.75 scales to 1.5, so index 1 and fraction 0.5 give the midpoint of the second and third
// colours.
Color ParticleDefinition::ColorAt(float t) const {
  // Without this exit, size() - 1 would wrap around for an empty list.
  if (colors.empty()) return Color::White();
  if (colors.size() == 1) return colors.front();
  t = Mathf::Clamp01(t) * static_cast<float>(colors.size() - 1);
  std::size_t i = static_cast<std::size_t>(t);
  // t = 1 lands exactly on the last index, where colors[i + 1] would read past the end.
  if (i >= colors.size() - 1) return colors.back();
  return Color::Lerp(colors[i], colors[i + 1], t - static_cast<float>(i));
}

// Unknown keys are refused before anything is read, so a misspelt optional key is an error and not
// a silent default.
ParticleDefinition ParticleDefinition::FromJson(const json& j, const std::string& file) {
  if (!j.is_object()) Fail(file, "(root)", "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kKnownKeys.count(it.key())) Fail(file, it.key(), "unknown key");
  ParticleDefinition d;
  if (!j.contains("duration")) Fail(file, "duration", "expected the main duration in seconds");
  d.duration = Number(j.at("duration"), file, "duration");
  if (d.duration <= 0) Fail(file, "duration", "expected a positive number of seconds");
  // get<bool> and get<std::string> throw the JSON library's own exception on a wrong type, not
  // ParticleError, so a caller has to expect both, as the loader below does.
  if (j.contains("looping")) d.looping = j.at("looping").get<bool>();
  if (j.contains("startDelay")) d.startDelay = Number(j.at("startDelay"), file, "startDelay");
  if (j.contains("maxParticles")) {
    // The cast drops the fraction before the range test: 10000.9 is taken as 10000, while 0.9
    // becomes 0 and fails.
    d.maxParticles = static_cast<int>(Number(j.at("maxParticles"), file, "maxParticles"));
    if (d.maxParticles < 1 || d.maxParticles > 10000) Fail(file, "maxParticles", "expected 1 to 10000");
  }
  if (j.contains("rate")) d.rate = Number(j.at("rate"), file, "rate");
  if (j.contains("bursts")) {
    const json& b = j.at("bursts");
    if (!b.is_array()) Fail(file, "bursts", "expected a list of {time, count}");
    for (std::size_t i = 0; i < b.size(); ++i) {
      std::string key = "bursts[" + std::to_string(i) + "]";
      if (!b[i].is_object() || !b[i].contains("count")) Fail(file, key, "expected {time, count}");
      ParticleBurst burst;
      burst.time = b[i].contains("time") ? Number(b[i].at("time"), file, key + ".time") : 0.0f;
      burst.count = Range(b[i].at("count"), file, key + ".count");
      // The list keeps the file's order, and ParticleSystem::Simulate stops at the first burst
      // that is not yet due, so an entry written after a later one waits for it.
      d.bursts.push_back(burst);
    }
  }
  // A rate of zero or less passes when there are bursts, because Simulate then skips its
  // continuous part.
  if (d.rate <= 0 && d.bursts.empty()) Fail(file, "rate", "expected a rate or bursts (the effect emits nothing)");
  if (j.contains("lifetime")) d.lifetime = Range(j.at("lifetime"), file, "lifetime");
  // A positive minimum matters to the renderer too, which divides a particle's age by its
  // lifetime.
  if (d.lifetime.min <= 0) Fail(file, "lifetime", "expected positive seconds");
  if (j.contains("speed")) d.speed = Range(j.at("speed"), file, "speed");
  if (j.contains("angle")) d.angle = Range(j.at("angle"), file, "angle");
  if (j.contains("shape")) {
    const json& s = j.at("shape");
    std::string type = s.is_object() && s.contains("type") ? s.at("type").get<std::string>() : "";
    if (type == "point") {
      d.shape = EmitShape::Point;
    } else if (type == "circle") {
      d.shape = EmitShape::Circle;
      // The struct's own default radius is 0, which would put all particles at the centre, so a
      // circle without a radius gets 0.5.
      d.radius = s.contains("radius") ? Number(s.at("radius"), file, "shape.radius") : 0.5f;
    } else if (type == "box") {
      d.shape = EmitShape::Box;
      // value returns a copy, and binding it to a const reference keeps that copy alive to the end
      // of this block.
      const json& sz = s.value("size", json::array({1.0, 1.0}));
      if (!sz.is_array() || sz.size() != 2) Fail(file, "shape.size", "expected [width, height]");
      d.boxSize = {Number(sz[0], file, "shape.size"), Number(sz[1], file, "shape.size")};
    } else {
      Fail(file, "shape.type", "expected \"point\", \"circle\" or \"box\"");
    }
  }
  if (j.contains("gravity")) d.gravity = Number(j.at("gravity"), file, "gravity");
  if (j.contains("drag")) d.drag = Number(j.at("drag"), file, "drag");
  if (j.contains("size")) d.size = Range(j.at("size"), file, "size");
  if (j.contains("sizeEnd")) d.sizeEnd = Number(j.at("sizeEnd"), file, "sizeEnd");
  if (j.contains("rotation")) d.rotation = Range(j.at("rotation"), file, "rotation");
  if (j.contains("spin")) d.spin = Range(j.at("spin"), file, "spin");
  if (j.contains("colors")) {
    const json& c = j.at("colors");
    if (!c.is_array() || c.empty()) Fail(file, "colors", "expected a list of colours");
    // The default list already holds white, which would otherwise remain as the first stop.
    d.colors.clear();
    for (std::size_t i = 0; i < c.size(); ++i)
      d.colors.push_back(ParseColor(c[i], file, "colors[" + std::to_string(i) + "]"));
  }
  if (j.contains("sprite")) d.sprite = j.at("sprite").get<std::string>();
  if (d.sprite.empty()) d.sprite = "@soft";
  if (j.contains("additive")) d.additive = j.at("additive").get<bool>();
  if (j.contains("sortingOrder")) d.sortingOrder = static_cast<int>(Number(j.at("sortingOrder"), file, "sortingOrder"));
  if (j.contains("worldSpace")) d.worldSpace = j.at("worldSpace").get<bool>();
  return d;
}

namespace ParticleDefinitions {

void RegisterLoader() {
  Resources::RegisterLoader<ParticleDefinition>({".json"}, [](const std::string& file, const std::string& path) {
    json j;
    try {
      std::optional<std::string> text = ReadBoundedText(file);
      if (!text) throw AssetError(file, path, "", "cannot be opened");
      j = ParseBoundedJson<json>(*text);
    } catch (const JsonLimitError& e) {
      throw AssetError(file, path, "", e.what());
    } catch (const json::exception& e) {
      throw AssetError(file, path, "", std::string("not valid JSON: ") + e.what());
    }
    try {
      // Built as a non-const object so that the resource path can still be filled in; FromJson is
      // given only the file name.
      auto d = std::make_shared<ParticleDefinition>(ParticleDefinition::FromJson(j, file));
      d->path = path;
      return d;
    } catch (const json::exception& e) {
      throw AssetError(file, path, "", e.what());
    } catch (const ParticleError& e) {
      throw AssetError(file, path, "", e.what());
    }
  });
}

std::shared_ptr<const ParticleDefinition> Load(const std::string& resourcePath) {
  // The comma expression runs RegisterLoader once, on the first call and before Resources::Load
  // needs the loader; the static keeps later calls from repeating it.
  static const bool registered = (RegisterLoader(), true);
  (void)registered;
  return Resources::Load<ParticleDefinition>(resourcePath);
}

}  // namespace ParticleDefinitions
}  // namespace eng
