// The reach estimate: a search over floors the player stands on, joined by simulated flights.
#include "Reach.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <set>

namespace tavro::levels {
namespace {

constexpr float kStep = 0.02f;      // the physics step
constexpr float kMaxFlight = 6.0f;  // seconds: longer flights are falls out of the level
constexpr float kEps = 0.001f;

struct SolidBox {
  Box box;
  bool oneWay = false;
};

}  // namespace

/// The search itself: solids indexed by column, a queue of floors to walk from.
class ReachSearch {
 public:
  ReachSearch(const LevelFacts& facts, ReachMap& out) : _f(facts), _out(out), _m(facts.motion) {
    _columns.resize(static_cast<std::size_t>(std::max(1, _f.width)));
    for (const PlacedObject& o : _f.objects) {
      if (!o.active) continue;
      for (const Box& b : o.solids) {
        if (o.Has("MovingPlatform") && o.path.size() == 2) {
          // The platform's box at every point of its way, stood on from above.
          const eng::Vec2 c{(b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f};
          const eng::Vec2 half{(b.maxX - b.minX) * 0.5f, (b.maxY - b.minY) * 0.5f};
          const float len = std::hypot(o.path[1].x - o.path[0].x, o.path[1].y - o.path[0].y);
          const int n = std::max(1, static_cast<int>(len / 0.5f));
          for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const eng::Vec2 p{o.path[0].x + (o.path[1].x - o.path[0].x) * t + (c.x - o.position.x),
                              o.path[0].y + (o.path[1].y - o.path[0].y) * t + (c.y - o.position.y)};
            Add({{p.x - half.x, p.y - half.y, p.x + half.x, p.y + half.y}, true});
          }
          continue;
        }
        Add({b, o.oneWay});
      }
      if (o.Has("Water"))
        for (const Box& t : o.triggers) _water.push_back(t);
    }
    for (const PlacedObject& o : _f.objects)
      if (o.active && o.Has("Springy")) _springs.push_back(&o);
    for (const PlacedObject& o : _f.objects)
      if (o.active && o.pipeTarget != 0 && (o.Has("TranportPipe") || o.cls == "PipeDown" || o.cls == "PipeUp"))
        _pipes.push_back(&o);
  }

  void Run() {
    if (!_f.hasPlayerStart) return;
    // The start point is the player's feet; it drops onto the floor below.
    Flight(_f.playerStart.x, _f.playerStart.y, 0, 0, 0);
    while (!_queue.empty()) {
      const eng::Vec2 s = _queue.front();
      _queue.pop_front();
      Jumps(s.x, s.y);
      Walk(s.x, s.y, +1);
      Walk(s.x, s.y, -1);
    }
  }

 private:
  Box Body(float x, float feet) const { return {x - _m.width * 0.5f, feet, x + _m.width * 0.5f, feet + _m.height}; }

  void Add(const SolidBox& s) {
    _solids.push_back(s);
    const int a = std::max(0, static_cast<int>(std::floor(s.box.minX)));
    const int b = std::min(_f.width - 1, static_cast<int>(std::floor(s.box.maxX)));
    for (int c = a; c <= b; ++c) _columns[static_cast<std::size_t>(c)].push_back(_solids.size() - 1);
  }

  /// Overlaps a solid tile or a solid (not one-way) box.
  bool Blocked(const Box& body) const {
    const int x0 = static_cast<int>(std::floor(body.minX + kEps)), x1 = static_cast<int>(std::floor(body.maxX - kEps));
    const int y0 = static_cast<int>(std::floor(body.minY + kEps)), y1 = static_cast<int>(std::floor(body.maxY - kEps));
    // The map's sides are walls; its top and bottom are open.
    if (body.minX < 0.0f || body.maxX > static_cast<float>(_f.width)) return true;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (_f.SolidAt(x, y)) return true;
    for (int c = std::max(0, x0); c <= std::min(_f.width - 1, x1); ++c)
      for (std::size_t i : _columns[static_cast<std::size_t>(c)])
        if (!_solids[i].oneWay && _solids[i].box.Overlaps(body, kEps)) return true;
    return false;
  }

  /// The top of a one-way platform the feet crossed from `fromFeet` down to `toFeet`, if any.
  bool OneWayLanding(float x, float fromFeet, float toFeet, float& top) const {
    const Box body = Body(x, toFeet);
    const int x0 = std::max(0, static_cast<int>(std::floor(body.minX))),
              x1 = std::min(_f.width - 1, static_cast<int>(std::floor(body.maxX)));
    bool found = false;
    for (int c = x0; c <= x1; ++c)
      for (std::size_t i : _columns[static_cast<std::size_t>(c)]) {
        const SolidBox& s = _solids[i];
        if (!s.oneWay || s.box.maxX <= body.minX || s.box.minX >= body.maxX) continue;
        if (fromFeet >= s.box.maxY - kEps && toFeet < s.box.maxY && (!found || s.box.maxY > top)) {
          top = s.box.maxY;
          found = true;
        }
      }
    return found;
  }

  bool Supported(float x, float feet) const {
    float top = 0;
    return Blocked(Body(x, feet - 0.05f)) || OneWayLanding(x, feet, feet - 0.05f, top);
  }

  void Touch(const Box& body) {
    const int x0 = std::max(0, static_cast<int>(std::floor(body.minX))),
              x1 = std::min(_out._width - 1, static_cast<int>(std::floor(body.maxX - kEps)));
    const int y0 = std::max(0, static_cast<int>(std::floor(body.minY))),
              y1 = std::min(_out._height, static_cast<int>(std::floor(body.maxY - kEps)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) _out._touched[static_cast<std::size_t>(y * _out._width + x)] = true;
    for (std::size_t w = 0; w < _water.size(); ++w)
      if (!_waterDone.count(w) && _water[w].Overlaps(body)) Swim(w);
    for (const PlacedObject* p : _pipes)
      if (!_pipesDone.count(p->id) && p->cls == "PipeUp") {
        const Box mouth{p->position.x - 0.2f, p->position.y, p->position.x + 1.0f, p->position.y + 2.0f};
        if (mouth.Overlaps(body)) TakePipe(*p);
      }
  }

  /// A floor stood on at (x, feet): queued once per half unit; false when already known.
  bool Stand(float x, float feet) {
    const auto key = std::make_pair(static_cast<int>(std::floor(x * 2.0f)), static_cast<int>(std::lround(feet * 4.0f)));
    if (!_visited.insert(key).second) return false;
    _out._spots.push_back({x, feet});
    _queue.push_back({x, feet});
    Touch(Body(x, feet));
    return true;
  }

  /// Walks from a floor in `dir` until a wall, a ledge (walked off) or a floor already known.
  void Walk(float x, float feet, int dir) {
    const float stride = 0.1f;
    for (int i = 0; i < 100000; ++i) {
      for (const PlacedObject* p : _pipes)
        if (p->cls != "PipeUp" && std::fabs(p->position.x - x) < 0.5f && std::fabs(p->position.y - feet) < 0.3f)
          TakePipe(*p);
      for (const PlacedObject* s : _springs)
        if (OnSpring(*s, x, feet))
          // The spring sets the run input to its own (0 by default); a held key ramps it back up.
          for (int d = -1; d <= 1; ++d)
            Flight(x, feet + 0.05f, s->springSpeed.x * _m.airSpeed, s->springSpeed.y, 10, 0.0f,
                   static_cast<float>(d) * _m.airSpeed);
      const float nx = x + static_cast<float>(dir) * stride;
      if (Blocked(Body(nx, feet))) {
        // Up against a wall: jump from right there (a step up).
        Jumps(EdgeTowards(x, feet, dir, true), feet);
        return;
      }
      if (!Supported(nx, feet)) {
        // The ledge: jump from its very edge, or walk off it.
        const float edge = EdgeTowards(x, feet, dir, false);
        Jumps(edge, feet);
        Flight(edge, feet, static_cast<float>(dir) * _m.airSpeed, 0, 0);
        return;
      }
      x = nx;
      Touch(Body(x, feet));
      if (i % 5 == 4 && !Stand(x, feet)) return;
    }
  }

  /// Standing on a spring (on its body, or at its point when it has none).
  bool OnSpring(const PlacedObject& s, float x, float feet) const {
    Box b{s.position.x - 0.5f, s.position.y, s.position.x + 0.5f, s.position.y};
    for (const Box& c : s.solids)
      b = {std::min(b.minX, c.minX), std::min(b.minY, c.minY), std::max(b.maxX, c.maxX), std::max(b.maxY, c.maxY)};
    return x + _m.width * 0.5f > b.minX && x - _m.width * 0.5f < b.maxX && feet > b.minY - 0.1f && feet < b.maxY + 0.1f;
  }

  /// The farthest x from `x` in `dir` within one stride that is free (wall) or still stood on (ledge).
  float EdgeTowards(float x, float feet, int dir, bool wall) const {
    float lo = 0, hi = 0.1f;
    for (int i = 0; i < 10; ++i) {
      const float mid = (lo + hi) * 0.5f;
      const float px = x + static_cast<float>(dir) * mid;
      const bool ok = wall ? !Blocked(Body(px, feet)) : Supported(px, feet);
      (ok ? lo : hi) = mid;
    }
    return x + static_cast<float>(dir) * lo;
  }

  void Jumps(float x, float feet) {
    static constexpr float kHolds[] = {0.02f, 0.1f, 0.2f, 0.3f, 0.45f, 10.0f};
    for (int d = -1; d <= 1; ++d)
      for (float hold : kHolds) Flight(x, feet, static_cast<float>(d) * _m.airSpeed, _m.jumpSpeed, hold);
    // Straight up, steering to a side past the top.
    for (int d = -1; d <= 1; d += 2) Flight(x, feet, 0, _m.jumpSpeed, 10, static_cast<float>(d) * _m.airSpeed);
  }

  /// A flight from (x, feet) with speeds (vx, vy), the button held `hold` seconds; `steer` replaces
  /// vx once the flight starts to fall; with `rampTo` set, vx moves towards it by the player's input
  /// ramp every step.
  void Flight(float x, float feet, float vx, float vy, float hold, float steer = 0.0f,
              std::optional<float> rampTo = std::nullopt) {
    for (float t = 0; t < kMaxFlight; t += kStep) {
      if (t >= hold && vy > 0) vy -= _m.releaseBrake * kStep;
      vy = std::max(vy - _m.gravity * kStep, -_m.maxFall);
      if (steer != 0.0f && vy < 0) vx = steer;
      if (rampTo) {
        const float ramp = _m.inputRamp * _m.airSpeed;
        vx = *rampTo > vx ? std::min(*rampTo, vx + ramp) : std::max(*rampTo, vx - ramp);
      }
      const float nx = x + vx * kStep;
      if (!Blocked(Body(nx, feet)))
        x = nx;
      else
        vx = 0;
      const float nf = feet + vy * kStep;
      float top = 0;
      if (vy < 0 && OneWayLanding(x, feet, nf, top)) {
        Stand(x, top);
        return;
      }
      if (Blocked(Body(x, nf))) {
        if (vy < 0) {
          // Settle onto the floor just below.
          float lo = nf, hi = feet;
          for (int i = 0; i < 12; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (Blocked(Body(x, mid)) ? lo : hi) = mid;
          }
          Stand(x, hi);
          return;
        }
        vy = 0;
      } else {
        feet = nf;
      }
      Touch(Body(x, feet));
      if (feet < -2.0f) return;  // out of the level
    }
  }

  void TakePipe(const PlacedObject& pipe) {
    if (!_pipesDone.insert(pipe.id).second) return;
    const PlacedObject* target = _f.Find(pipe.pipeTarget);
    if (!target) return;
    Flight(target->position.x, target->position.y + 0.05f, 0, 0, 0);
  }

  /// Anywhere in the water is reached; the player leaves it by a jump at the surface.
  void Swim(std::size_t w) {
    _waterDone.insert(w);
    const Box& b = _water[w];
    for (int y = std::max(0, static_cast<int>(std::floor(b.minY)));
         y < std::min(_out._height, static_cast<int>(std::ceil(b.maxY))); ++y)
      for (int x = std::max(0, static_cast<int>(std::floor(b.minX)));
           x < std::min(_out._width, static_cast<int>(std::ceil(b.maxX))); ++x)
        if (!_f.SolidAt(x, y)) _out._touched[static_cast<std::size_t>(y * _out._width + x)] = true;
    for (float x = b.minX + 0.5f; x < b.maxX; x += 1.0f) {
      const float feet = b.maxY - _m.height * 0.5f;
      if (Blocked(Body(x, feet))) continue;
      for (int d = -1; d <= 1; ++d) Flight(x, feet, static_cast<float>(d) * _m.airSpeed, _m.jumpSpeed, 10);
    }
  }

  const LevelFacts& _f;
  ReachMap& _out;
  PlayerMotion _m;
  std::vector<SolidBox> _solids;
  std::vector<std::vector<std::size_t>> _columns;
  std::vector<Box> _water;
  std::vector<const PlacedObject*> _springs, _pipes;
  std::set<std::size_t> _waterDone;
  std::set<int> _pipesDone;
  std::set<std::pair<int, int>> _visited;
  std::deque<eng::Vec2> _queue;
};

ReachMap::ReachMap(const LevelFacts& facts) : _width(facts.width), _height(facts.height) {
  _touched.assign(static_cast<std::size_t>(std::max(0, _width * (_height + 1))), false);
  ReachSearch search(facts, *this);
  search.Run();
}

bool ReachMap::Touched(const Box& box) const {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.minX))),
            x1 = std::min(_width - 1, static_cast<int>(std::floor(box.maxX - kEps)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.minY))),
            y1 = std::min(_height, static_cast<int>(std::floor(box.maxY - kEps)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (_touched[static_cast<std::size_t>(y * _width + x)]) return true;
  return false;
}

bool ReachMap::StoodNear(eng::Vec2 feet, float tolerance) const {
  for (const eng::Vec2& s : _spots)
    if (std::fabs(s.x - feet.x) <= tolerance + 0.5f && std::fabs(s.y - feet.y) <= tolerance) return true;
  return false;
}

int ReachMap::cellsTouched() const { return static_cast<int>(std::count(_touched.begin(), _touched.end(), true)); }

}  // namespace tavro::levels
