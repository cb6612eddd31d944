// ItemType: what an item tile gives when struck.
#pragma once

namespace Tavro {

/// `Coin` adds a coin to the purse when the tile is struck; the others change nothing in the tile.
enum class ItemType { Coin = 0, MushRoom = 1, Bomb = 2 };

}  // namespace Tavro
