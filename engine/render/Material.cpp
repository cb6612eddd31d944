// Material: property look-ups.
#include "engine/render/Material.h"

namespace eng {

// Looks up colours and textures by property name without inserting missing ones; an unset colour
// reads as white, which is neutral when multiplied.
Color Material::GetColor(const std::string& property) const {
  auto it = _colors.find(property);
  return it == _colors.end() ? Color::White() : it->second;
}

void Material::SetTexture(const std::string& property, const std::string& atlasName) {
  // Erasing on an empty name means a stored texture entry is never empty.
  if (atlasName.empty())
    _textures.erase(property);
  else
    _textures[property] = atlasName;
}

std::string Material::GetTexture(const std::string& property) const {
  auto it = _textures.find(property);
  return it == _textures.end() ? std::string{} : it->second;
}

std::string Material::TextureOverride() const {
  std::string t = GetTexture(kBaseMap);
  return t.empty() ? GetTexture(kMainTex) : t;
}

}  // namespace eng
