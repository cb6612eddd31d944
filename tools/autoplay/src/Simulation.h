// Simulation: plays an input plan on a level from a clean start, exactly as
// `tavro --headless --map FILE --input SCRIPT` and the level replay test do (random source seeded
// with 1, the first frame before the level, the level built at the end of that frame), and reports
// what the run did. A plan is a list of segments; a script is the plan's button presses and releases.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"

namespace tavro::autoplay {

/// One stretch of input: a direction held for `frames` frames, the jump button held for the first
/// `jump` of them (0: no jump; at most frames - 1, so the next segment's jump is a new press), GoDown
/// held throughout when `down`.
struct Segment {
  int frames = 10;
  int dir = 1;  ///< -1 left, 0 none, 1 right
  int jump = 0;
  bool down = false;
  bool operator==(const Segment&) const = default;
};

using Plan = std::vector<Segment>;

/// The first frame a plan's input reaches (the level is built at the end of frame 1).
inline constexpr long long kFirstFrame = 2;

/// The plan as timed button events (frame numbers), in time order.
std::vector<tavro::app::ScriptEvent> ToEvents(const Plan& plan);
/// The plan as the text of an input script, `header` written first as comments.
std::string ToScript(const Plan& plan, const std::string& header);
/// Frames the plan spans (from frame 1).
long long PlanEnd(const Plan& plan);

/// What a run did. Plain data: it crosses a pipe from the worker process.
struct RunResult {
  bool loaded = false;
  bool finished = false;      ///< PlayerController.OnFinishGame was raised
  long long finishFrame = 0;  ///< the frame it was raised in
  long long frames = 0;       ///< frames run
  int deaths = 0;             ///< PlayerController.OnPlayerDead raised
  int coins = 0;              ///< coins added to the purse
  int stars = 0;              ///< stars eaten
  int starMask = 0;           ///< which stars (bit i: the i-th StableStar by map order), first 31
  /// The stars of starMask eaten before the input's last frame: what every longer plan has eaten
  /// too (a star met in the last frame or the settle time may be missed by a plan that goes on).
  int keptStarMask = 0;
  /// Hidden tiles (InvisibleTile, bit i: the i-th by x, first 31) struck before the input's last frame.
  int keptHiddenMask = 0;
  bool alive = true;    ///< at the end of the input
  bool doomed = false;  ///< alive at the end of the input but dead within the settle time after
  bool grounded = false;
  float x = 0, y = 0;  ///< the player's position at the end of the input
  float maxX = 0;
};

struct SimOptions {
  /// Frames run after the plan with no input, to see a fall or a hit land (0: stop with the plan).
  int settleFrames = 30;
  /// Keep running after the plan until the finish or this many frames in all (0: stop with the plan
  /// and the settle time). Used to replay whole scripts.
  long long runToFrame = 0;
  /// Stop at the first death.
  bool stopOnDeath = true;
};

/// A run in progress in this process: the level built from a clean start (as Simulate does), then
/// played on in stretches. Everything it knows lives in this process's memory (the world, the
/// counters the game's events feed, the input still to deliver), so a copy-on-write fork of the
/// process is a snapshot of the run: the copy plays on exactly as the run would have. Not movable
/// (the game's events hold its address). One at a time, main thread only.
class LiveRun {
 public:
  LiveRun();
  ~LiveRun();
  LiveRun(const LiveRun&) = delete;
  LiveRun& operator=(const LiveRun&) = delete;

  /// Runs the first frame and builds the map at its end. False when the map is refused (the reason
  /// on stderr) or has no player.
  bool Start(const std::string& mapFile);
  /// The input from here on: the events of the whole plan (those at frames already run are skipped:
  /// they were delivered), the input ending at `inputEndFrame`.
  void SetInput(const std::vector<tavro::app::ScriptEvent>& events, long long inputEndFrame);
  /// Plays until frame `lastFrame` has run, the finish, or (with `stopOnDeath`) a death.
  void PlayTo(long long lastFrame, bool stopOnDeath);
  /// True when the run has ended (the finish, or a death with stopOnDeath): playing on changes nothing.
  bool ended() const;
  /// Frames run so far.
  long long frame() const;
  /// What the run did, as Simulate reports it. Call once, at the end.
  RunResult Result();

 private:
  struct State;
  std::unique_ptr<State> _s;
};

/// Plays `events` on the map in this process; leaves no world behind.
RunResult Simulate(const std::string& mapFile, const std::vector<tavro::app::ScriptEvent>& events,
                   long long inputEndFrame, const SimOptions& options);

}  // namespace tavro::autoplay
