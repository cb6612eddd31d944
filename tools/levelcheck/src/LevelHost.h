// LevelHost: runs the game's level world without the program around it — every component kind
// registered once, the source tree's resources and levels, a private data directory per world — and
// reads what the level tools need from a built map (LevelFacts). Shared by levelcheck and autoplay.
// Depends on the engine and the game libraries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace tavro::levels {

/// Registers every component kind, points the resources at `sourceDir`/assets and keeps the log
/// quiet. Once per process, before any world; the store is not opened (each world opens its own).
void InitProcess(const std::string& sourceDir);

/// The source tree the process was started on (InitProcess).
const std::string& SourceDir();

/// One World of 1/60 s frames with its own stored settings in a fresh temporary directory (removed
/// with it), the level scene builders registered. Main thread only; one at a time.
class LevelWorld {
 public:
  LevelWorld();
  ~LevelWorld();
  LevelWorld(const LevelWorld&) = delete;
  LevelWorld& operator=(const LevelWorld&) = delete;

  eng::World& world() { return *_world; }
  void Frames(int n);

 private:
  std::string _dir;
  std::unique_ptr<eng::World> _world;
};

/// An axis-aligned box in world units (y up).
struct Box {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool Overlaps(const Box& o, float eps = 0.0f) const {
    return minX < o.maxX - eps && o.minX < maxX - eps && minY < o.maxY - eps && o.minY < maxY - eps;
  }
  bool Contains(eng::Vec2 p, float eps = 0.0f) const {
    return p.x > minX + eps && p.x < maxX - eps && p.y > minY + eps && p.y < maxY - eps;
  }
};

/// One object of the map as the game built it, with its Tiled id, name and class.
struct PlacedObject {
  int id = 0;
  std::string name;
  std::string cls;                 ///< the Tiled class ("" for class-less points)
  std::string tag;                 ///< the built object's tag
  eng::Vec2 position{};            ///< the built object's world position
  std::vector<std::string> kinds;  ///< component kinds on the built root
  bool active = true;
  /// Colliders of the object and its children: solid ones on the ground layer, and trigger volumes.
  std::vector<Box> solids, triggers;
  bool oneWay = false;  ///< its solid is a one-way platform (stood on from above only)
  /// Object references the map sets (property name, referenced id; 0 when left empty).
  std::vector<std::pair<std::string, int>> references;
  /// Where a moving platform travels (start, end), or a pipe leads (target), when set.
  std::vector<eng::Vec2> path;
  int pipeTarget = 0;       ///< Tiled id of a pipe's target, 0 when none
  eng::Vec2 springSpeed{};  ///< a spring's launch (x input, vertical speed)
  bool Has(const std::string& kind) const;
};

/// The player's movement as the built player prefab sets it (units, seconds).
struct PlayerMotion {
  float runSpeed = 5;                  ///< on the ground, units/s
  float airSpeed = 3;                  ///< in the air
  float jumpSpeed = 20;                ///< upward speed at the jump
  float gravity = 35;                  ///< units/s^2
  float releaseBrake = 100;            ///< extra slow-down while rising with the button up, units/s^2
  float maxFall = 50;                  ///< fastest fall, units/s
  float inputRamp = 0.02f;             ///< how far the run input (0..1) moves towards a held key per physics step
  float width = 0.6f, height = 1.58f;  ///< the small player's collider
};

/// What the level tools read from a built map.
struct LevelFacts {
  std::string file;
  int width = 0, height = 0;  ///< tiles
  /// Solid tiles of the physics tile layers, row-major from the bottom row (y up): solid[y * width + x].
  std::vector<bool> solid;
  eng::Vec2 playerStart{};  ///< the player's feet at the start
  bool hasPlayerStart = false;
  std::vector<PlacedObject> objects;
  PlayerMotion motion;
  bool SolidAt(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && solid[static_cast<std::size_t>(y * width + x)];
  }
  const PlacedObject* Find(int id) const;
};

/// The shipped levels: `dir`/Level<N>.tmj, by N ascending.
std::vector<std::string> LevelFiles(const std::string& dir);
/// N of ".../Level<N>.tmj" (or .input), -1 for another name.
int LevelNumber(const std::string& path);

/// Builds `file` in `world` (the active scene) and reads its facts. Throws the loader's error
/// (eng::AssetError, std::exception) when the game refuses the map.
LevelFacts BuildAndRead(LevelWorld& world, const std::string& file);

}  // namespace tavro::levels
