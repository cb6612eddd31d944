// ScriptPlayer: delivers input-script events to the engine at their frames or simulated times.
// Depends on engine/core and InputScript.
#pragma once

#include <functional>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/World.h"

namespace tavro::app {

/// Plays a parsed script against a World. Times count simulated seconds including paused time, so
/// a script's later times stay meaningful after a pause. Main thread only.
class ScriptPlayer {
 public:
  /// `clickHandler` performs a UI click on a path (false when no such object); `tapHandler` a tap.
  ScriptPlayer(std::vector<ScriptEvent> events, double frameTime);

  std::function<bool(const std::string& path)> clickHandler;
  std::function<void(float x, float y)> tapHandler;
  /// The script's file, named in the warnings about its lines (a click on a path that does not exist
  /// or did not land, a tap outside the screen).
  std::string source = "input script";

  /// Delivers every event due before the next frame. `scriptTime` is the simulated time at the start
  /// of the next frame, `nextFrame` its number. Returns false once a quit event was delivered.
  /// While a pause is delivered, the player jumps ahead to the next event (the paused time), moves the
  /// World's suspended clocks by it and delivers that event too.
  bool DeliverDue(eng::World& world, long long nextFrame, double& scriptTime);

  bool finished() const { return _next >= _events.size(); }
  /// True between a delivered pause and its resume.
  bool paused() const { return _paused; }
  /// Seconds of the last event (0 for an empty script).
  double LastEventTime() const;

 private:
  bool Deliver(eng::World& world, const ScriptEvent& ev);
  std::vector<ScriptEvent> _events;
  double _frameTime;
  std::size_t _next = 0;
  bool _paused = false;
};

}  // namespace tavro::app
