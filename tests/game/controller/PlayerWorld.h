// Shared fixture of the player tests: a World built from one of the test maps with the real player
// prefab, stepped one fixed step per frame (or at the headless 1/60 s), and scripted button input.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/InputSystem.h"
#include "game/controller/PlayerController.h"
#include "game/controller/UnderWaterMovement.h"

namespace Testing {

/// Registers every kind the maps and the player prefab use (once per process).
void RegisterKinds();

/// One level world. frameTime 0.02 runs exactly one fixed step per frame, which makes per-step
/// numbers easy to read; 1/60 is the headless program's clock.
class PlayerWorld {
 public:
  /// `beforeBuild` runs in the new World before the map is built (to set up saved data).
  explicit PlayerWorld(const std::string& map, double frameTime = 0.02, const std::function<void()>& beforeBuild = {});
  ~PlayerWorld();

  /// Runs n frames.
  void Frames(int n);
  /// Runs frames until `done` holds (checked after each frame) or `limit` frames passed; returns the
  /// number of frames run, or -1 when the limit was reached.
  template <class F>
  int FramesUntil(F done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (done()) return i;
    }
    return -1;
  }
  /// Posts the named button event (as keys, pads and the input script do).
  void Press(Tavro::InputType type);
  void Release(Tavro::InputType type);
  /// Lets the player drop onto the ground and settle.
  void Settle(int frames = 20) { Frames(frames); }

  /// The object of the map with that name (searched under the map root), or null.
  eng::GameObject* Find(const std::string& name) const;

  eng::World world;
  eng::GameObject* root = nullptr;
  Tavro::PlayerController* player = nullptr;
  Tavro::Controller2DHelper* body = nullptr;
  Tavro::GroundMovement* land = nullptr;
  Tavro::UnderWaterMovement* water = nullptr;
};

/// Bottom of the player's collider (world y).
float Feet(Tavro::PlayerController* player);
/// Right and left edges of the player's collider (world x).
float RightEdge(Tavro::PlayerController* player);
float LeftEdge(Tavro::PlayerController* player);
/// Puts the player so that its collider's bottom is at `feetY` and its centre at x.
void PlaceFeet(Tavro::PlayerController* player, float x, float feetY);

}  // namespace Testing

namespace Testing {
/// Active pooled copies of the effect object `name` (e.g. "FX_Actions_JumpMainCharacter").
int ActiveEffects(const std::string& name);
}  // namespace Testing
