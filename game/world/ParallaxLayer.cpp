// ParallaxLayer: follows `multiplier` of the camera's movement since the layer was first enabled.
#include "game/world/ParallaxLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Tavro {

// Records where the layer and the camera start, then places the layer each frame from the camera's
// total travel, so rounding errors do not add up.
void ParallaxLayer::Start() {
  if (!cameraTransform)
    if (eng::Camera* camera = eng::Camera::main()) cameraTransform = camera->transform();
  if (cameraTransform) startCameraPos = cameraTransform->position();
  startPos = transform()->position();
}

void ParallaxLayer::LateUpdate() {
  if (!cameraTransform) return;
  const eng::Vec3 c = cameraTransform->position();
  eng::Vec3 p = startPos;
  // With a multiplier of 0.5, a camera 10 units right of its start puts the layer 5 units right.
  p.x = startPos.x + multiplier * (c.x - startCameraPos.x);
  if (!horizontalOnly) {
    p.y = startPos.y + multiplier * (c.y - startCameraPos.y);
    p.z = startPos.z + multiplier * (c.z - startCameraPos.z);
  }
  transform()->SetPosition(p);
}

}  // namespace Tavro
