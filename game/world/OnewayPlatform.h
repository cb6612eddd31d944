// OnewayPlatform: marks the colliders of its object as one-way (passable from below and the sides).
#pragma once

#include "engine/core/Component.h"

namespace Tavro {

/// No behaviour of its own: the collider registry and the raycast controller read its presence.
class OnewayPlatform : public eng::Component {};

}  // namespace Tavro
