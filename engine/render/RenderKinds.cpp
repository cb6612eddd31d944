// RenderKinds: field registration of the rendering components.
#include "engine/render/RenderKinds.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/ComponentRegistry.h"

namespace eng {

/// A rectangle in asset files: `[x, y, width, height]` or `{"x", "y", "width", "height"}`.
template <>
struct FieldTraits<Rect> {
  static std::string Expected() { return "a rectangle [x, y, width, height] or {\"x\", \"y\", \"width\", \"height\"}"; }
  static void Read(const nlohmann::json& v, Rect& out, FieldReadContext&) {
    const char* what = "a number in a rectangle";
    if (v.is_array() && v.size() == 4) {
      out = {detail::ReadNumber(v[0], what), detail::ReadNumber(v[1], what), detail::ReadNumber(v[2], what),
             detail::ReadNumber(v[3], what)};
    } else if (v.is_object() && v.contains("x") && v.contains("y") && v.contains("width") && v.contains("height") &&
               v.size() == 4) {
      // All four keys are present and the size is 4, so an extra key sends the object to the error
      // branch.
      out = {detail::ReadNumber(v["x"], what), detail::ReadNumber(v["y"], what), detail::ReadNumber(v["width"], what),
             detail::ReadNumber(v["height"], what)};
    } else {
      detail::ThrowExpected(Expected(), v);
    }
    // Zero sizes pass and only negative ones are refused. The result has already been assigned
    // when this throws, so a caller that catches the error must not use it.
    if (out.width < 0 || out.height < 0)
      throw FieldValueError("a rectangle needs a width and height >= 0, got " + detail::DescribeValue(v));
  }
  static void Copy(const Rect& s, Rect& d, const CloneMap&) { d = s; }
};

namespace {

// Plain fields are bound by member pointer. Material values go through getter and setter pairs
// instead, which read from sharedMaterial, possibly null, and write through material().
void RegisterSpriteRenderer() {
  ComponentRegistry::RegisterEnum<SpriteDrawMode>(
      {{"Simple", SpriteDrawMode::Simple}, {"Tiled", SpriteDrawMode::Tiled}, {"Sliced", SpriteDrawMode::Sliced}});
  // Material fields read and write the renderer's own material only when the asset sets them, so
  // renderers left alone keep sharing (and never allocate) one.
  auto texture = [](const char* property) {
    // Builds the getter and setter of one texture property. Both lambdas capture only the pointer,
    // so the property's text must live as long as the registration does.
    return std::make_pair(
        [property](const SpriteRenderer& s) {
          return s.sharedMaterial ? s.sharedMaterial->GetTexture(property) : std::string{};
        },
        [property](SpriteRenderer& s, std::string atlas) {
          // The getter reports an empty name for a renderer without a material, so copying that
          // value back must not create one. Once a material exists, an empty name is written like
          // any other.
          if (atlas.empty() && !s.sharedMaterial) return;
          s.material().SetTexture(property, atlas);
        });
  };
  auto baseMap = texture(Material::kBaseMap);
  auto mainTex = texture(Material::kMainTex);
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size)
      .Field("additive", &SpriteRenderer::additive)
      .Field("followAnimator", &SpriteRenderer::followAnimator)
      .Field("fillBelow", &SpriteRenderer::fillBelow)
      .Property<Color>(
          Material::kBaseColor,
          [](const SpriteRenderer& s) {
            // White stands for having no material here, and the setter treats it the same way, so
            // a value that is read and written back leaves such a renderer as it was.
            return s.sharedMaterial ? s.sharedMaterial->GetColor(Material::kBaseColor) : Color::White();
          },
          [](SpriteRenderer& s, Color c) {
            // Clones copy every field: white on a renderer without a material changes nothing.
            if (!s.sharedMaterial && c == Color::White()) return;
            s.material().SetColor(Material::kBaseColor, c);
          })
      .Property<std::string>(Material::kBaseMap, baseMap.first, baseMap.second)
      .Property<std::string>(Material::kMainTex, mainTex.first, mainTex.second)
      .Property<std::vector<std::string>>(
          "keywords",
          [](const SpriteRenderer& s) {
            std::vector<std::string> out;
            // A renderer without a material gives an empty list, which the setter below takes as
            // nothing to do.
            if (s.sharedMaterial) out.assign(s.sharedMaterial->keywords().begin(), s.sharedMaterial->keywords().end());
            return out;
          },
          [](SpriteRenderer& s, std::vector<std::string> keywords) {
            if (keywords.empty() && !s.sharedMaterial) return;
            Material& m = s.material();
            // The loop runs over a copy, so DisableKeyword can change the material's own
            // collection without invalidating the iteration.
            for (const std::string& k : std::vector<std::string>(m.keywords().begin(), m.keywords().end()))
              m.DisableKeyword(k);
            // The old keywords have all been disabled by now, so the list replaces them instead of
            // adding to them: ["A", "B"] followed by ["B"] leaves only B.
            for (const std::string& k : keywords) m.EnableKeyword(k);
          });
}

// The path is a property and not a plain field because setting it loads the effect at once, so a
// wrong path fails while the asset is being read and not when the effect should play.
void RegisterParticleSystem() {
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
      .Property<std::string>(
          "definitionPath", [](const ParticleSystem& p) { return p.definitionPath; },
          [](ParticleSystem& p, std::string path) {
            // Empty keeps a definition given by code (clones of such systems copy an empty path).
            if (path.empty()) return;
            // Stored before the load, so the path stays set even if the error below is thrown.
            p.definitionPath = path;
            auto def = ParticleDefinitions::Load(path);
            if (!def)
              throw FieldValueError("no particle effect at resource path '" + path +
                                    "' (expected FX/<Name> with a valid <Name>.json under a resource root)");
            // With the definition in place, Awake finds one and skips its own load; a system that
            // is already emitting restarts with the new effect.
            p.SetDefinition(std::move(def));
          })
      .FieldAlias("effect", "definitionPath")
      .Field("playOnEnable", &ParticleSystem::playOnEnable);
}

void RegisterCameras() {
  ComponentRegistry::Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
  // The bounds field is read through the rectangle traits at the top, and a specialisation has to
  // be declared before the first use that would instantiate it, so that struct must stay above
  // this function.
  ComponentRegistry::Register<CameraRig>("CameraRig")
      .Field("follow", &CameraRig::follow)
      .Field("offset", &CameraRig::offset)
      .Field("damping", &CameraRig::damping)
      .Field("deadZone", &CameraRig::deadZone)
      .Field("lookAhead", &CameraRig::lookAhead)
      .Field("lookAheadDamping", &CameraRig::lookAheadDamping)
      .Field("riseThreshold", &CameraRig::riseThreshold)
      .Field("settleTime", &CameraRig::settleTime)
      .Field("useBounds", &CameraRig::useBounds)
      .Field("bounds", &CameraRig::bounds)
      .Field("priority", &CameraRig::priority);
}

}  // namespace

void RegisterRenderKinds() {
  RegisterSpriteRenderer();
  RegisterParticleSystem();
  RegisterCameras();
}

}  // namespace eng
