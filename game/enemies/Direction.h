// Direction: the start direction of enemies and of moving pickups.
#pragma once

namespace Tavro {

/// Walking direction chosen in the level editor.
enum class Direction { Right = 0, Left = 1 };

}  // namespace Tavro
