// MusicZone: a trigger that gives the scene another song while the player is in a stretch of the
// level (a boss arena). Depends on AudioWrapper, engine core and physics.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {
class Collider2D;
}

namespace Tavro {

/// Sits on an object with a trigger collider (the boss arena's circle). The first time a collider
/// tagged "Player" enters it, the scene's music switches to `musicClip`; when a boss is killed the
/// song the level had before comes back. Leaving the trigger changes nothing, so a fight that moves
/// over the edge of the circle keeps its song. Main thread only.
class MusicZone : public eng::Component {
 public:
  std::string KindName() const override { return "MusicZone"; }

  /// The zone's song, an audio resource path.
  std::string musicClip = "Audio/MusicBoss";

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

  /// Whether the zone's song has taken over.
  bool active() const { return _active; }

 private:
  void OnBossKilled(eng::Vec3 position, int points);
  bool _active = false;
  std::string _levelSong;
};

}  // namespace Tavro
