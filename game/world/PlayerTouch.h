// PlayerTouch: which player, if any, a collider touching a level object belongs to.
#pragma once

namespace eng {
class Collider2D;
}  // namespace eng

namespace Tavro {

class PlayerController;

/// The player controller owning a collider tagged "Player" (on the collider's object or a parent);
/// null for a null collider, any other tag, or a tagged collider outside a player.
PlayerController* TouchingPlayer(eng::Collider2D* collider);

}  // namespace Tavro
