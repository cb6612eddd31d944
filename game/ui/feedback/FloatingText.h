// FloatingText: score texts that rise above the playing field. Depends on engine/ui, engine/render
// (camera) and engine/res (object pool).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

/// The level overlay's text spawner, reached through HumbleSingleton<FloatingText>. Main thread only.
class FloatingText : public Essentials::Scripts::Tools::HumbleSingleton<FloatingText> {
 public:
  std::string KindName() const override { return "FloatingText"; }

  /// Shows `text` at the screen point of `position` raised by `offsetY` (world units), moves it up by
  /// 100 design pixels over `duration` seconds and gives it back to the pool.
  eng::GameObject* Spawn(const std::string& text, eng::Vec3 position, float offsetY, float duration);

  /// The level camera (the first camera in the scene when not set).
  eng::Ref<eng::Camera> cam;
  /// The label template (kept inactive).
  eng::Ref<eng::Text> textTemplate;
};

}  // namespace Tavro
