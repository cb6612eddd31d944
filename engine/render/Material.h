// Material: the look of a renderer beyond its sprite — shader keywords, colour and texture properties.
// Depends on Math. Shared by renderers that point at the same instance.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace eng {

/// A render material: a set of enabled keywords (any names; what a keyword looks like is registered
/// by the game in MaterialLooks, e.g. a glow), colour properties
/// ("_BaseColor" multiplies the renderer's colour, alpha included) and texture properties ("_BaseMap"
/// or "_MainTex" name the atlas variant that replaces the renderer's own, which is how skins swap
/// textures). Several renderers may share one instance (`SpriteRenderer::sharedMaterial`).
/// Main thread only.
class Material {
 public:
  /// Colour property multiplied into the renderer's colour.
  static constexpr const char* kBaseColor = "_BaseColor";
  /// Texture properties that swap the atlas (either name is accepted; _BaseMap wins when both are set).
  static constexpr const char* kBaseMap = "_BaseMap";
  static constexpr const char* kMainTex = "_MainTex";

  explicit Material(std::string name = "Default") : name(std::move(name)) {}

  /// Free-text name (shown in dumps and logs).
  std::string name;

  /// Turns a keyword on or off (any name; enabling twice is the same as once).
  void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.count(keyword) != 0; }
  /// The enabled keywords, in name order.
  const std::set<std::string>& keywords() const { return _keywords; }

  /// Sets a colour property (components in [0, 1]).
  void SetColor(const std::string& property, Color color) { _colors[property] = color; }
  /// The colour property, or white when it was never set.
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return _colors.count(property) != 0; }

  /// Sets a texture property to an atlas name (empty clears it).
  void SetTexture(const std::string& property, const std::string& atlasName);
  /// The texture property, or an empty string.
  std::string GetTexture(const std::string& property) const;
  /// The atlas this material swaps in ("_BaseMap", else "_MainTex"), or empty for none.
  std::string TextureOverride() const;

  /// A copy with the same keywords and properties (renderers clone before their first own change).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::set<std::string> _keywords;
  std::map<std::string, Color> _colors;
  std::map<std::string, std::string> _textures;
};

}  // namespace eng
