// Checks: a designer's mistakes in a level map, each named by the file, the object and what is wrong.
#pragma once

#include <string>
#include <vector>

#include "LevelHost.h"

namespace tavro::levels {

/// One mistake. `id` is the Tiled object id (0 for tiles or the map as a whole).
struct Problem {
  std::string file;
  int id = 0;
  std::string what;  ///< "object id 12 'coin' (StableCoin)", "tiles x 26-27", or "map"
  std::string reason;
  std::string Line() const { return file + ": " + what + ": " + reason; }
};

/// Tolerance of a checkpoint's height above its floor (the rule is exactly 1 unit), world units.
inline constexpr float kCheckpointTolerance = 0.05f;

/// Every check of a built level (see docs/autoplay.md): pickups and stars reachable and not inside
/// solid tiles, checkpoints 1 unit above a floor, a death zone under every pit, no object inside solid
/// tiles unless its kind lives there, every object reference set, the player start, flag and castle.
std::vector<Problem> CheckLevel(const LevelFacts& facts);

/// Builds `file` in a fresh world and checks it; a map the game's loader refuses is one problem.
std::vector<Problem> CheckLevelFile(const std::string& file);

/// Classes whose anchor may lie inside solid tiles (pipe mouths, a fire bar's pivot block, the lava
/// ball's rest, volumes and set-up objects that are not bodies).
bool MayOverlapTiles(const std::string& cls);

}  // namespace tavro::levels
