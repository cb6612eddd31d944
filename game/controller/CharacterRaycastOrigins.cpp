// Text form of the collision record, as the debug overlay and logs print it.
#include "game/controller/CharacterRaycastOrigins.h"

#include <fmt/format.h>

namespace Tavro {

namespace {
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string CharacterCollisionState2D::ToString() const {
  return fmt::format(
      "[CharacterCollisionState2D] r: {0}, l: {1}, a: {2}, b: {3}, movingDownSlope: {4}, angle: {5}, "
      "wasGroundedLastFrame: {6}, becameGroundedThisFrame: {7}",
      Bool(right), Bool(left), Bool(above), Bool(below), Bool(movingDownSlope), slopeAngle, Bool(wasGroundedLastFrame),
      Bool(becameGroundedThisFrame));
}

}  // namespace Tavro
