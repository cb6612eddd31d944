// ParallaxLayer: a background layer that follows a fraction of the camera's movement.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

namespace Tavro {

class ParallaxLayer : public eng::Component {
 public:
  float multiplier = 0.5f;
  bool horizontalOnly = true;
  eng::Ref<eng::Transform> cameraTransform;
  eng::Vec3 startCameraPos{};
  eng::Vec3 startPos{};

  void Start() override;
  void LateUpdate() override;
};

}  // namespace Tavro
