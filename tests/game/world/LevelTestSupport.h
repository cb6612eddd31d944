// Shared pieces of the level-world and enemy tests: a private data directory, a World stepped at
// 1/60 s per frame, every kind registered, the game's prefabs, and small scene builders.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace eng {
class BoxCollider2D;
}

namespace Testing {

class LevelTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  /// Runs `n` frames of 1/60 s (5 frames make about 4 physics steps).
  void Frames(int n);
  /// Runs frames for `seconds` of game time.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  /// A static solid box centred at `center`, on `layer` (3: ground and walls).
  eng::GameObject* Solid(const std::string& name, eng::Vec2 center, eng::Vec2 size, int layer = 3);
  /// An instance of `Prefabs/<name>` at `position`.
  eng::GameObject* Place(const std::string& prefab, eng::Vec3 position);
  /// A stand-in for the player's body: a kinematic box tagged "Player" on layer 7 (0.6 x 1.5 units,
  /// feet at `feet`) carrying a PlayerController when `withController`.
  eng::GameObject* PlayerBody(eng::Vec3 feet, bool withController = true);

  /// Positions passed to PlayerController::OnKillEnemy since the test began.
  std::vector<eng::Vec3> kills;
  std::vector<eng::Vec3> stars;
  int finishes = 0;
  std::filesystem::path dir;
  std::unique_ptr<eng::World> world;
};

}  // namespace Testing
