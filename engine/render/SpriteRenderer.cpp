// SpriteRenderer: material ownership and final colour.
#include "engine/render/SpriteRenderer.h"

namespace eng {

Material& SpriteRenderer::material() {
  if (!_ownsMaterial) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    _ownsMaterial = true;
  }
  return *sharedMaterial;
}

Color SpriteRenderer::FinalColor() const {
  if (!sharedMaterial || !sharedMaterial->HasColor(Material::kBaseColor)) return color;
  Color m = sharedMaterial->GetColor(Material::kBaseColor);
  return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

}  // namespace eng
