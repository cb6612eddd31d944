// Playing a plan on a level.
#include "Simulation.h"

#include <algorithm>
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
#include "game/world/Pickups.h"

namespace tavro::autoplay {
namespace {

constexpr double kFrame = 1.0 / 60.0;

tavro::app::ScriptEvent Event(long long frame, tavro::app::ScriptEvent::Verb verb, const char* name) {
  tavro::app::ScriptEvent ev;
  ev.frame = frame;
  ev.verb = verb;
  ev.name = name;
  return ev;
}

}  // namespace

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
    std::snprintf(line, sizeof line, "%lld %s %s\n", *ev.frame,
                  ev.verb == tavro::app::ScriptEvent::Verb::Press ? "press" : "release", ev.name.c_str());
    out += line;
  }
  return out;
}

RunResult Simulate(const std::string& mapFile, const std::vector<tavro::app::ScriptEvent>& events,
                   long long inputEndFrame, const SimOptions& options) {
  RunResult r;
  tavro::levels::LevelWorld host;
  eng::World& world = host.world();
  int stars = 0, deaths = 0;
  long long frame = 0, finishFrame = 0;
  std::map<std::pair<int, int>, int> starIndex;
  Tavro::PlayerController::OnEatStar.Add([&](eng::Vec3 p) {
    ++stars;
    auto it = starIndex.find({static_cast<int>(std::lround(p.x * 100)), static_cast<int>(std::lround(p.y * 100))});
    if (it != starIndex.end() && it->second < 31) r.starMask |= 1 << it->second;
  });
  Tavro::PlayerController::OnPlayerDead.Add([&] { ++deaths; });
  Tavro::PlayerController::OnFinishGame.Add([&] {
    if (finishFrame == 0) finishFrame = frame;
  });
  tavro::app::ScriptPlayer input(events, kFrame);
  eng::Random::InitState(1);
  double scriptTime = 0;
  input.DeliverDue(world, frame + 1, scriptTime);
  world.Tick();
  ++frame;
  scriptTime += kFrame;
  try {
    if (!eng::TiledLevel::BuildMap(mapFile)) return r;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "autoplay: %s\n", e.what());
    return r;
  }
  r.loaded = true;
  {
    auto placed = eng::FindObjectsOfType<Tavro::StableStar>(true);
    std::sort(placed.begin(), placed.end(),
              [](auto* a, auto* b) { return a->transform()->position().x < b->transform()->position().x; });
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const eng::Vec3 p = placed[i]->transform()->position();
      starIndex[{static_cast<int>(std::lround(p.x * 100)), static_cast<int>(std::lround(p.y * 100))}] =
          static_cast<int>(i);
    }
  }
  auto* player = eng::FindObjectOfType<Tavro::PlayerController>();
  if (!player) return r;
  eng::Ref<Tavro::PlayerController> alive(player);
  Tavro::GameDataHandler* data = Tavro::GameDataHandler::Instance();
  const int coinsBefore = data ? data->GetCoin() : 0;
  auto sample = [&] {
    if (!alive) return;
    const eng::Vec3 p = alive->transform()->position();
    r.x = p.x;
    r.y = p.y;
    r.maxX = std::max(r.maxX, p.x);
    r.grounded = alive->controller2DHelper && alive->controller2DHelper->IsGrounded();
  };
  sample();
  // A death starts with the player's power level dropping to 0 (the death routine raises
  // OnPlayerDead only when it ends); a fall out of the level removes the player.
  bool down = false;
  int downs = 0;
  auto dead = [&] {
    const bool now = !alive || alive->level() == 0;
    if (now && !down) ++downs;
    down = now;
    return now || deaths > 0;
  };
  const long long settleEnd = inputEndFrame + options.settleFrames;
  const long long last = std::max(options.runToFrame, settleEnd);
  bool deadAtInputEnd = false;
  while (frame < last && finishFrame == 0) {
    input.DeliverDue(world, frame + 1, scriptTime);
    world.Tick();
    ++frame;
    scriptTime += kFrame;
    if (frame <= inputEndFrame) sample();
    const bool isDead = dead();
    if (frame == inputEndFrame) deadAtInputEnd = isDead;
    if (options.stopOnDeath && isDead) break;
  }
  r.frames = frame;
  r.finished = finishFrame != 0;
  r.finishFrame = finishFrame;
  r.deaths = std::max(deaths, downs);
  r.stars = stars;
  r.coins = (data ? data->GetCoin() : 0) - coinsBefore;
  const bool deadAtEnd = dead();
  if (frame < inputEndFrame) deadAtInputEnd = deadAtEnd;
  r.alive = !deadAtInputEnd;
  r.doomed = r.alive && deadAtEnd;
  eng::Input::Reset();
  return r;
}

}  // namespace tavro::autoplay
