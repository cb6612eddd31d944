// Search: finds an input plan that plays a level from a clean start to the finish (or, with all
// stars asked, one that eats every StableStar first), by a beam search over input segments.
//
// Every step extends each plan of the beam by each of a fixed set of segments (runs left and right
// of three lengths, jumps held for 4 to 47 frames (a spring's full bounce) to either side or straight up, a wait,
// GoDown for pipes), plays every extended plan from a clean start in a worker process, drops the ones that die (or are
// about to), keeps the best plan per place (half a unit across, a unit up, the stars eaten, on the ground or not) and
// the `beam` best places, those first whose newest move also works started two frames earlier and later (routes with
// room for error). A plan's worth is its finish when it finished; otherwise how far right the player got, or, while
// stars are still to be eaten, the stars eaten less the distance to the nearest star left. The search ends at the first
// plan that finishes (with every star when asked), or when the best worth has not grown for `patience` steps.
#pragma once

#include <string>
#include <vector>

#include "ForkPool.h"
#include "Simulation.h"
#include "engine/core/Math.h"

namespace tavro::autoplay {

/// What the search needs to know of a level, read from its map file.
struct LevelInfo {
  std::string map;
  int number = -1;
  std::vector<eng::Vec2> stars;  ///< StableStar positions, by x as the simulation numbers them
  /// Pipes that take the player elsewhere: where one is entered (a PipeDown's or PipeUp's point) and
  /// where its target lets the player out.
  struct Pipe {
    eng::Vec2 mouth, exit;
  };
  std::vector<Pipe> pipes;
  /// Solid tiles of the ground tile layers, by cell (x + y * width, y up from the bottom row); empty
  /// when the map's layers could not be read.
  int width = 0, height = 0;
  std::vector<bool> solid;
  /// Hidden tiles (classes InvisibleTile*), by x: shown and solid once struck from below.
  std::vector<eng::Vec2> hiddenTiles;
  eng::Vec2 start{};  ///< the Player point (the player's start)
  bool hasFlag = false;
  eng::Vec2 flag{};  ///< the Flag point
};

/// One target of an all-stars route: a star to eat, a pipe to go down (or into) on the way to one,
/// or a hidden tile under a star to strike from below (a step up that shows only then).
struct Waypoint {
  enum class Kind { Star, Pipe, Hidden } kind = Kind::Star;
  int index = 0;   ///< into LevelInfo::stars, pipes or hiddenTiles
  eng::Vec2 at{};  ///< the star, the pipe's mouth, or the spot under the hidden tile
};

/// The order an all-stars route takes its targets in: every star, and each pipe the way to the next
/// star (or, after the last, to the flag) goes through. Ways are estimated on a graph of the start,
/// the stars, the pipes' mouths and exits and the flag: a walk costs its distance across, three times
/// that leftwards (levels are built to be played rightwards), and half its height; a pipe trip
/// costs 10. The order of stars is the cheapest of all orders (by x beyond 7 stars). A hidden tile
/// below a star and at most 8 units across from it is struck before that star.
std::vector<Waypoint> PlanWaypoints(const LevelInfo& level);

/// How far each cell of the map is from `to` through cells without solid tiles (steps of one cell
/// across or up and down, 1.41 diagonally), so a star above a ledge is far from under the ledge. A
/// cell the way does not reach, and every cell of a map without tiles, holds a negative value.
std::vector<double> WayField(const LevelInfo& level, eng::Vec2 to);

/// How far the player at `from` is from `to`: the straight line, or through one pipe when that is
/// shorter (a star in a pipe room is reached through its pipe).
double RouteDistance(const LevelInfo& level, eng::Vec2 from, eng::Vec2 to);

/// Reads the stars of a map (points of class StableStar). Throws std::runtime_error on a file that
/// is not a map.
LevelInfo ReadLevelInfo(const std::string& map);

struct SearchOptions {
  bool allStars = false;
  int beam = 10;
  int patience = 30;  ///< steps without progress before giving up
  int maxSteps = 600;
  double timeLimit = 900;  ///< seconds
  /// Frames the newest move of a kept plan is tried earlier and later; plans that survive both are
  /// kept first (0: keep by worth alone).
  int robustShift = 2;
  bool verbose = false;
  /// Play each candidate from the snapshot of its kept prefix (a forked process, SnapshotTree), so a
  /// step costs the new segment only; off: every candidate replays its whole plan from a clean start.
  bool snapshots = true;
};

struct SearchOutcome {
  bool found = false;
  Plan plan;
  RunResult result;    ///< the winning run (or the best one when none finished)
  double seconds = 0;  ///< wall time of the search
  long long runs = 0;  ///< simulations played
  int steps = 0;
};

SearchOutcome FindRoute(const LevelInfo& level, const SearchOptions& options, ForkPool& pool);

/// Plays the plan through to the finish (up to `extraSeconds` after its input), deaths allowed.
RunResult Replay(const std::string& map, const Plan& plan, ForkPool& pool, double extraSeconds = 20);

/// The share of `count` randomly perturbed copies of `plan` that still finish: every boundary between
/// segments and every jump's hold moved by up to `jitter` frames (uniform and independent, seeded with
/// `seed` + copy number).
double Robustness(const std::string& map, const Plan& plan, int count, int jitter, unsigned seed, ForkPool& pool);

/// A boundary between two segments of a finishing plan that breaks the run when moved by one frame.
struct TightSpot {
  int segment = 0;      ///< the segment that ends there
  long long frame = 0;  ///< the frame the boundary is at
  Segment what;
  int shift = 0;        ///< -1 or +1
  std::string outcome;  ///< "died", "stuck"
  float x = 0;          ///< where the run ended
};

/// Every boundary of `plan` moved one frame earlier and later, one at a time.
std::vector<TightSpot> TightSpots(const std::string& map, const Plan& plan, ForkPool& pool);

}  // namespace tavro::autoplay
