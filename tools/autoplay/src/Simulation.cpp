// Playing a plan on a level.
#include "Simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "LevelHost.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/res/TiledLevel.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/PlayerController.h"
#include "game/data/GameDataHandler.h"
#include "game/world/InvisibleTile.h"
#include "game/world/Pickups.h"

namespace tavro::autoplay {
namespace {

// Turns a plan into timed button events and plays them on a level one frame at a time. ToEvents
// and PlanEnd both count from kFirstFrame, so the last releases fall on the frame PlanEnd returns.
// LiveRun needs Start before PlayTo, and its event handlers and PlayTo write into one shared
// State, from which Result builds the report. Simulate runs that whole sequence for a single plan.
constexpr double kFrame = 1.0 / 60.0;

tavro::app::ScriptEvent Event(long long frame, tavro::app::ScriptEvent::Verb verb, const char* name) {
  tavro::app::ScriptEvent ev;
  ev.frame = frame;
  ev.verb = verb;
  ev.name = name;
  return ev;
}

}  // namespace

// The first frame after the plan's last segment: one segment of 10 frames covers frames 2 to 11,
// and this returns 12.
long long PlanEnd(const Plan& plan) {
  long long f = kFirstFrame;
  for (const Segment& s : plan) f += s.frames;
  return f;
}

std::vector<tavro::app::ScriptEvent> ToEvents(const Plan& plan) {
  using V = tavro::app::ScriptEvent::Verb;
  // The buttons held on every frame, then their changes.
  struct Held {
    bool right = false, left = false, jump = false, down = false;
  };
  std::vector<tavro::app::ScriptEvent> out;
  Held now;
  long long frame = kFirstFrame;
  // Emits an event only when the wanted state differs from the held one, so a direction kept
  // across two segments stays pressed without a break.
  auto set = [&](bool& state, bool want, const char* name, long long at) {
    if (state == want) return;
    state = want;
    out.push_back(Event(at, want ? V::Press : V::Release, name));
  };
  for (const Segment& s : plan) {
    for (int i = 0; i < s.frames; ++i) {
      const long long at = frame + i;
      set(now.right, s.dir > 0, "MoveRight", at);
      set(now.left, s.dir < 0, "MoveLeft", at);
      // A jump is let go on the segment's last frame at the latest, so the next one is a new press.
      set(now.jump, i < std::min(s.jump, s.frames - 1), "Jump", at);
      set(now.down, s.down, "GoDown", at);
    }
    frame += s.frames;
  }
  set(now.right, false, "MoveRight", frame);
  set(now.left, false, "MoveLeft", frame);
  set(now.jump, false, "Jump", frame);
  set(now.down, false, "GoDown", frame);
  return out;
}

std::string ToScript(const Plan& plan, const std::string& header) {
  std::string out = header;
  char line[96];
  for (const auto& ev : ToEvents(plan)) {
    // Event() fills in the frame of each event made by ToEvents, so the dereference holds here.
    std::snprintf(line, sizeof line, "%lld %s %s\n", *ev.frame,
                  ev.verb == tavro::app::ScriptEvent::Verb::Press ? "press" : "release", ev.name.c_str());
    out += line;
  }
  return out;
}

struct LiveRun::State {
  RunResult r;
  tavro::levels::LevelWorld host;
  int stars = 0, deaths = 0;
  long long frame = 0, finishFrame = 0;
  std::map<std::pair<int, int>, int> starIndex;
  std::unique_ptr<tavro::app::ScriptPlayer> input;
  double scriptTime = 0;
  long long inputEndFrame = 0;
  eng::Ref<Tavro::PlayerController> alive;
  Tavro::GameDataHandler* data = nullptr;
  int coinsBefore = 0;
  // A death starts with the player's power level dropping to 0 (the death routine raises
  // OnPlayerDead only when it ends); a fall out of the level removes the player.
  bool down = false;
  int downs = 0;
  bool deadAtInputEnd = false;
  bool ended = false;
  std::vector<eng::Ref<Tavro::InvisibleTile>> hidden;  // by x

  int HiddenMask() const {
    int mask = 0;
    // Stopping at 31 keeps the shift inside the positive range of an int; a tile that is gone
    // counts as not struck.
    for (std::size_t i = 0; i < hidden.size() && i < 31; ++i)
      if (hidden[i] && hidden[i]->IsActive()) mask |= 1 << i;
    return mask;
  }

  void Tick() {
    // `frame` counts finished frames, so the one about to run is frame + 1.
    if (input) input->DeliverDue(host.world(), frame + 1, scriptTime);
    host.world().Tick();
    ++frame;
    scriptTime += kFrame;
  }
  void Sample() {
    // Once the player is gone, the last sampled position stays in the result.
    if (!alive) return;
    const eng::Vec3 p = alive->transform()->position();
    r.x = p.x;
    r.y = p.y;
    r.maxX = std::max(r.maxX, p.x);
    r.grounded = alive->controller2DHelper && alive->controller2DHelper->IsGrounded();
  }
  // Counts a death on the change from up to down, so calling it again while the player stays down
  // adds nothing. After OnPlayerDead it keeps returning true, even if the player is back.
  bool Dead() {
    const bool now = !alive || alive->level() == 0;
    if (now && !down) ++downs;
    down = now;
    return now || deaths > 0;
  }
};

LiveRun::LiveRun() : _s(std::make_unique<State>()) {
  State& s = *_s;
  Tavro::PlayerController::OnEatStar.Add([&s](eng::Vec3 p) {
    ++s.stars;
    // The event carries a position, not the star, so Start's index is looked up by hundredths of a
    // unit: (12.5, 3) gives key (1250, 300). A star missing from the index is counted but sets no
    // bit.
    auto it = s.starIndex.find({static_cast<int>(std::lround(p.x * 100)), static_cast<int>(std::lround(p.y * 100))});
    if (it != s.starIndex.end() && it->second < 31) s.r.starMask |= 1 << it->second;
  });
  Tavro::PlayerController::OnPlayerDead.Add([&s] { ++s.deaths; });
  Tavro::PlayerController::OnFinishGame.Add([&s] {
    if (s.finishFrame == 0) s.finishFrame = s.frame;
  });
}

// A run cut short by a death never delivers its remaining releases, and the input state is shared
// by the whole process.
LiveRun::~LiveRun() { eng::Input::Reset(); }

bool LiveRun::ended() const { return _s->ended; }
long long LiveRun::frame() const { return _s->frame; }

bool LiveRun::Start(const std::string& mapFile) {
  State& s = *_s;
  eng::Random::InitState(1);
  s.Tick();
  // Stays set on each failing return below, so PlayTo does nothing after a failed Start.
  s.ended = true;
  try {
    if (!eng::TiledLevel::BuildMap(mapFile)) return false;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "autoplay: %s\n", e.what());
    return false;
  }
  s.r.loaded = true;
  auto placed = eng::FindObjectsOfType<Tavro::StableStar>(true);
  std::sort(placed.begin(), placed.end(),
            [](auto* a, auto* b) { return a->transform()->position().x < b->transform()->position().x; });
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const eng::Vec3 p = placed[i]->transform()->position();
    s.starIndex[{static_cast<int>(std::lround(p.x * 100)), static_cast<int>(std::lround(p.y * 100))}] =
        static_cast<int>(i);
  }
  auto tiles = eng::FindObjectsOfType<Tavro::InvisibleTile>(true);
  std::sort(tiles.begin(), tiles.end(),
            [](auto* a, auto* b) { return a->transform()->position().x < b->transform()->position().x; });
  for (auto* t : tiles) s.hidden.emplace_back(t);
  auto* player = eng::FindObjectOfType<Tavro::PlayerController>();
  if (!player) return false;
  s.alive = eng::Ref<Tavro::PlayerController>(player);
  s.data = Tavro::GameDataHandler::Instance();
  // The purse may already hold coins, so Result reports the difference.
  s.coinsBefore = s.data ? s.data->GetCoin() : 0;
  s.Sample();
  s.ended = false;
  return true;
}

void LiveRun::SetInput(const std::vector<tavro::app::ScriptEvent>& events, long long inputEndFrame) {
  State& s = *_s;
  std::vector<tavro::app::ScriptEvent> due;
  for (const auto& ev : events)
    if (!ev.frame || *ev.frame > s.frame) due.push_back(ev);
  s.input = std::make_unique<tavro::app::ScriptPlayer>(std::move(due), kFrame);
  s.inputEndFrame = inputEndFrame;
}

void LiveRun::PlayTo(long long lastFrame, bool stopOnDeath) {
  State& s = *_s;
  while (!s.ended && s.frame < lastFrame) {
    // Copied before the tick, so the last copy precedes frame inputEndFrame: with an input end of
    // 12 it holds what was eaten through frame 11.
    if (s.frame < s.inputEndFrame) {
      s.r.keptStarMask = s.r.starMask;
      if (!s.hidden.empty()) s.r.keptHiddenMask = s.HiddenMask();
    }
    s.Tick();
    if (s.frame <= s.inputEndFrame) s.Sample();
    const bool isDead = s.Dead();
    if (s.frame == s.inputEndFrame) s.deadAtInputEnd = isDead;
    if (s.finishFrame != 0 || (stopOnDeath && isDead)) s.ended = true;
  }
}

RunResult LiveRun::Result() {
  State& s = *_s;
  RunResult r = s.r;
  if (!r.loaded) return r;
  r.frames = s.frame;
  r.finished = s.finishFrame != 0;
  r.finishFrame = s.finishFrame;
  // One death can show up in both counters, so they are not added together.
  r.deaths = std::max(s.deaths, s.downs);
  const bool deadAtEnd = s.Dead();
  r.stars = s.stars;
  r.coins = (s.data ? s.data->GetCoin() : 0) - s.coinsBefore;
  bool deadAtInputEnd = s.deadAtInputEnd;
  // The run stopped before its input ended, so PlayTo never set deadAtInputEnd and the present
  // state stands in for it. A level without a player ends up here too, and is reported as not
  // alive.
  if (s.frame < s.inputEndFrame) {
    deadAtInputEnd = deadAtEnd;
    r.keptStarMask = r.starMask;
    r.keptHiddenMask = s.HiddenMask();
  }
  r.alive = !deadAtInputEnd;
  // With the input ending at 12, a death at frame 20 gives alive and doomed both true.
  r.doomed = r.alive && deadAtEnd;
  return r;
}

RunResult Simulate(const std::string& mapFile, const std::vector<tavro::app::ScriptEvent>& events,
                   long long inputEndFrame, const SimOptions& options) {
  LiveRun run;
  // Start already runs frame 1, so events due then must be in place before it; the second call
  // drops them.
  run.SetInput(events, inputEndFrame);
  if (!run.Start(mapFile)) return run.Result();
  run.SetInput(events, inputEndFrame);
  // With the default options a plan ending at 12 plays to frame 42 unless it finishes or dies
  // earlier.
  run.PlayTo(std::max(options.runToFrame, inputEndFrame + options.settleFrames), options.stopOnDeath);
  return run.Result();
}

}  // namespace tavro::autoplay
