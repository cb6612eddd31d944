// CharacterRaycastOrigins and CharacterCollisionState2D: the corner points the player's rays start
// from, and the diagnostic record of what the last move touched. Depends on core Math.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Tavro {

/// The four corners of the player's collider shrunk by the skin width, world units.
struct CharacterRaycastOrigins {
  eng::Vec2 topLeft{};
  eng::Vec2 bottomRight{};
  eng::Vec2 bottomLeft{};
  eng::Vec2 topRight{};
};

/// Which sides shortened the last move (diagnostics only; no game rule reads it).
struct CharacterCollisionState2D {
  bool right = false;
  bool left = false;
  bool above = false;
  bool below = false;
  bool becameGroundedThisFrame = false;
  bool wasGroundedLastFrame = false;
  bool movingDownSlope = false;
  float slopeAngle = 0.0f;

  /// Clears the four side flags (start of a move).
  void ResetSides() { right = left = above = below = false; }
  /// "[CharacterCollisionState2D] r: True, l: False, ..." (booleans as True/False).
  std::string ToString() const;
};

}  // namespace Tavro
