// Reach: an estimate of where the player can get to in a level, over the built map's solids.
//
// From the player's start, the estimate walks every floor left and right and launches jumps from
// it (straight up and to either side, with the button held for 0.02 s to the full jump, and a jump
// straight up that steers to a side at its top), walks off every ledge, takes every spring (its
// launch speed; the run input it resets ramps back to the held key), every pipe (down into a
// PipeDown, sideways into a PipeUp, out at its target) and swims anywhere inside a water volume it
// falls into, leaving it by a jump at the surface. Flights follow the player's own movement numbers
// (run and air speed, jump speed, gravity, the slow-down of a released button, the fastest fall,
// the input ramp, the small player's collider) in 0.02 s steps against the solid tiles, blocks and
// platforms (one-way platforms only from above; a moving platform counts at every point of its
// way). Enemies, hazards and timing are ignored, so the estimate says where a skilled player may
// reach, not whether it is easy; what it cannot touch is out of reach.
#pragma once

#include <vector>

#include "LevelHost.h"

namespace tavro::levels {

class ReachMap {
 public:
  explicit ReachMap(const LevelFacts& facts);

  /// True when the player's body touched any tile cell overlapping `box` (world units).
  bool Touched(const Box& box) const;
  /// True when the player can stand with its feet at `feet` (within 0.3 units of a floor the
  /// estimate stood on).
  bool StoodNear(eng::Vec2 feet, float tolerance = 0.3f) const;
  /// Floors stood on (feet positions), for tools and tests.
  const std::vector<eng::Vec2>& spots() const { return _spots; }
  int cellsTouched() const;

 private:
  int _width = 0, _height = 0;
  std::vector<bool> _touched;  ///< cells, row-major from the bottom row; one extra row above the map
  std::vector<eng::Vec2> _spots;
  friend class ReachSearch;
};

}  // namespace tavro::levels
