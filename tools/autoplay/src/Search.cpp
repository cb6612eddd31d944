// The beam search over input segments.
#include "Search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "SnapshotTree.h"
#include "game/Layers.h"

namespace tavro::autoplay {
namespace {

/// Steps between snapshots made from the root (a fork's cost grows with the line of forks above it).
constexpr int kRebase = 8;
/// Steps without progress after which an all-stars search keeps kWiden times the beam.
constexpr int kWidenAfter = 5;
constexpr int kWiden = 4;
/// A run this near a pipe's exit has come out of it (units).
constexpr float kAtPipeExit = 3.0f;

/// The segments every plan may be extended by.
const std::vector<Segment>& Moves() {
  static const std::vector<Segment> moves = {
      {10, 1, 0, false},  {20, 1, 0, false},  {40, 1, 0, false},                         // run right
      {36, 1, 4, false},  {36, 1, 10, false}, {36, 1, 18, false},  {36, 1, 30, false},   // jump right
      {48, 1, 47, false},                                                                // a spring's full bounce
      {36, 0, 30, false}, {36, 0, 12, false}, {48, 0, 47, false},                        // jump up
      {15, 0, 0, false},  {40, 0, 0, false},                                             // wait
      {10, -1, 0, false}, {20, -1, 0, false}, {36, -1, 18, false}, {36, -1, 30, false},  // left
      {20, 0, 0, true},                                                                  // down a pipe
  };
  return moves;
}

/// The moves of an all-stars search: those, and the way back left and a whole pipe trip in one move
/// (GoDown held through the 1.6 s until the player is at the far end: a trip cut into shorter
/// moves looks like no progress while it lasts, and fresher trips crowd it out of the beam).
const std::vector<Segment>& StarMoves() {
  static const std::vector<Segment> moves = [] {
    std::vector<Segment> m = Moves();
    m.push_back({40, -1, 0, false});
    m.push_back({100, 0, 0, true});
    return m;
  }();
  return moves;
}

struct Node {
  Plan plan;
  RunResult r;
  double worth = 0;
  std::size_t order = 0;              ///< the candidate's number in its step (ties go to the lower)
  int stage = 0;                      ///< waypoints reached (all-stars search)
  SnapshotTree::Id snap = -1;         ///< the plan's snapshot (snapshot search)
  SnapshotTree::Id parent = -1;       ///< the snapshot of the plan without its newest segment
  SnapshotTree::Id grandparent = -1;  ///< and without its two newest
};

bool Better(const Node& a, const Node& b) { return a.worth > b.worth || (a.worth == b.worth && a.order < b.order); }

/// How far along its waypoints a run is: `stage` (of its plan without the newest segment) moved on
/// past every star the run has eaten and every pipe it came out of.
int Advance(const LevelInfo& level, const std::vector<Waypoint>& waypoints, int stage, const RunResult& r) {
  while (stage < static_cast<int>(waypoints.size())) {
    const Waypoint& w = waypoints[static_cast<std::size_t>(stage)];
    const bool reached = w.kind == Waypoint::Kind::Star ? (r.keptStarMask >> w.index & 1) != 0
                         : w.kind == Waypoint::Kind::Hidden
                             ? (r.keptHiddenMask >> w.index & 1) != 0
                             : std::hypot(r.x - level.pipes[static_cast<std::size_t>(w.index)].exit.x,
                                          r.y - level.pipes[static_cast<std::size_t>(w.index)].exit.y) < kAtPipeExit;
    if (!reached) break;
    ++stage;
  }
  return stage;
}

/// How far the player at `p` is from a waypoint: the way field's value at the player's middle (or
/// the nearest open cell around it), plus a hundredth of the straight line so places in one cell
/// still differ; the straight line (and 50 more) where the field does not reach.
double DistanceTo(const LevelInfo& level, const std::vector<double>& field, eng::Vec2 to, float x, float y) {
  const double line = std::hypot(static_cast<double>(x - to.x), static_cast<double>(y + 0.8f - to.y));
  if (field.empty()) return line;
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y + 0.8f));
  double best = -1;
  for (int r = 0; r <= 1 && best < 0; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int px = cx + dx, py = cy + dy;
        if (px < 0 || py < 0 || px >= level.width || py >= level.height) continue;
        const double f =
            field[static_cast<std::size_t>(py) * static_cast<std::size_t>(level.width) + static_cast<std::size_t>(px)];
        if (f >= 0 && (best < 0 || f + r < best)) best = f + r;
      }
  return best < 0 ? line + 50 : best + 0.01 * line;
}

/// A plan's worth: its finish when it finished; otherwise how far right the player got, or, while
/// waypoints are ahead in an all-stars search, 1000 per waypoint reached less the way to the next.
double Worth(const LevelInfo& level, const std::vector<Waypoint>& waypoints,
             const std::vector<std::vector<double>>& fields, int stage, const RunResult& r, bool allStars) {
  if (r.finished) return 1e7 - static_cast<double>(r.finishFrame);
  if (!allStars) return 1000.0 * r.stars + r.x;
  if (stage >= static_cast<int>(waypoints.size())) return 1000.0 * stage + r.x;
  const auto i = static_cast<std::size_t>(stage);
  return 1000.0 * stage - DistanceTo(level, fields[i], waypoints[i].at, r.x, r.y);
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// Runs candidate plans: from the snapshots of a tree when there is one (only the added segments
/// are played), else each whole plan from a clean start in the pool. `done(i, result, snapshot)`
/// is called once per candidate, in no particular order with a tree.
class Runner {
 public:
  struct Candidate {
    Plan plan;                   ///< the whole plan
    SnapshotTree::Id from = -1;  ///< a snapshot of a prefix of it (tree only)
    std::size_t prefix = 0;      ///< the segments that snapshot has played
    bool keep = false;           ///< make the plan's snapshot instead of a result
  };
  Runner(const LevelInfo& level, ForkPool& pool, SnapshotTree* tree) : _level(level), _pool(pool), _tree(tree) {}

  void Run(const std::vector<Candidate>& cands,
           const std::function<void(std::size_t, const RunResult&, SnapshotTree::Id)>& done) {
    if (_tree) {
      std::vector<SnapshotTree::Request> requests(cands.size());
      for (std::size_t i = 0; i < cands.size(); ++i) {
        requests[i].from = cands[i].from;
        requests[i].segments.assign(cands[i].plan.begin() + static_cast<long>(cands[i].prefix), cands[i].plan.end());
        requests[i].keep = cands[i].keep;
      }
      _tree->Extend(requests,
                    [&](std::size_t i, SnapshotTree::Reply& reply) { done(i, reply.result, reply.snapshot); });
      return;
    }
    const auto results = _pool.Run(cands.size(), [&](std::size_t i) {
      return Simulate(_level.map, ToEvents(cands[i].plan), PlanEnd(cands[i].plan), SimOptions{});
    });
    for (std::size_t i = 0; i < results.size(); ++i) done(i, results[i], -1);
  }
  void Drop(SnapshotTree::Id id) {
    if (_tree && id > SnapshotTree::kRoot) _tree->Drop(id);
  }
  long long runs() const { return _tree ? _tree->runs() : _pool.runs(); }

 private:
  const LevelInfo& _level;
  ForkPool& _pool;
  SnapshotTree* _tree;
};

/// Moves the plans that survive their newest move started `robustShift` frames earlier and later to
/// the front (in worth order), so the beam keeps routes with some room for error. Looks at three
/// beams' worth of the best plans.
std::vector<Node> PreferSturdy(std::vector<Node> nodes, int beam, const SearchOptions& options, Runner& runner) {
  const std::size_t looked = std::min(nodes.size(), static_cast<std::size_t>(beam) * 3);
  std::vector<Runner::Candidate> variants;
  std::vector<std::size_t> owner;
  for (std::size_t i = 0; i < looked; ++i) {
    const Plan& p = nodes[i].plan;
    if (p.size() < 2) continue;
    for (int shift : {-options.robustShift, options.robustShift}) {
      Plan v = p;
      Segment& before = v[v.size() - 2];
      if (before.frames + shift < 1) continue;
      before.frames += shift;
      if (before.jump >= before.frames) before.jump = before.frames - 1;
      variants.push_back({std::move(v), nodes[i].grandparent, p.size() - 2, false});
      owner.push_back(i);
    }
  }
  std::vector<bool> sturdy(looked, true);
  runner.Run(variants, [&](std::size_t i, const RunResult& r, SnapshotTree::Id snap) {
    (void)snap;
    if (!r.finished && (!r.alive || r.doomed)) sturdy[owner[i]] = false;
  });
  std::vector<Node> out;
  for (std::size_t i = 0; i < looked; ++i)
    if (sturdy[i]) out.push_back(std::move(nodes[i]));
  for (std::size_t i = 0; i < looked; ++i)
    if (!sturdy[i]) out.push_back(std::move(nodes[i]));
  for (std::size_t i = looked; i < nodes.size(); ++i) out.push_back(std::move(nodes[i]));
  return out;
}

}  // namespace

double RouteDistance(const LevelInfo& level, eng::Vec2 from, eng::Vec2 to) {
  auto line = [](eng::Vec2 a, eng::Vec2 b) {
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
  };
  double best = line(from, to);
  // A pipe trip takes about 3 s: count it as 10 units of way.
  for (const auto& p : level.pipes) best = std::min(best, line(from, p.mouth) + 10.0 + line(p.exit, to));
  return best;
}

LevelInfo ReadLevelInfo(const std::string& map) {
  std::ifstream in(map);
  if (!in) throw std::runtime_error(map + ": cannot be read");
  const nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
  if (!m.is_object() || !m.contains("height") || !m["height"].is_number())
    throw std::runtime_error(map + ": not a Tiled map (expected a JSON object with width and height)");
  LevelInfo info;
  info.map = map;
  const double heightPx = m["height"].get<double>() * m.value("tileheight", 32.0);
  const double tile = m.value("tilewidth", 32.0);
  std::map<int, eng::Vec2> points;
  std::vector<std::pair<eng::Vec2, int>> pipeTargets;
  std::function<void(const nlohmann::json&, double, double)> walk = [&](const nlohmann::json& layers, double ox,
                                                                        double oy) {
    if (!layers.is_array()) return;
    for (const auto& l : layers) {
      if (!l.is_object()) continue;
      const double lx = ox + l.value("offsetx", 0.0), ly = oy + l.value("offsety", 0.0);
      if (l.contains("layers")) walk(l["layers"], lx, ly);
      for (const auto& o : l.value("objects", nlohmann::json::array())) {
        if (!o.is_object()) continue;
        const std::string cls = o.value("class", o.value("type", ""));
        const eng::Vec2 at{static_cast<float>((o.value("x", 0.0) + lx) / tile),
                           static_cast<float>((heightPx - o.value("y", 0.0) - ly) / tile)};
        if (o.contains("id") && o["id"].is_number_integer()) points[o["id"].get<int>()] = at;
        if (cls == "StableStar") info.stars.push_back(at);
        if (cls == "Player") info.start = at;
        if (cls.rfind("InvisibleTile", 0) == 0) info.hiddenTiles.push_back(at);
        if (cls == "Flag") {
          info.hasFlag = true;
          info.flag = at;
        }
        if ((cls == "PipeDown" || cls == "PipeUp") && o.contains("properties") && o["properties"].is_array())
          for (const auto& p : o["properties"])
            if (p.is_object() && p.value("name", "") == "target" && p.contains("value") &&
                p["value"].is_number_integer())
              pipeTargets.emplace_back(at, p["value"].get<int>());
      }
    }
  };
  walk(m.value("layers", nlohmann::json::array()), 0, 0);
  // The ground tiles (layers whose physicsLayer is the ground), for the way field.
  if (m.contains("width") && m["width"].is_number_integer() && m["height"].is_number_integer()) {
    info.width = m["width"].get<int>();
    info.height = m["height"].get<int>();
    if (info.width > 0 && info.height > 0 && info.width <= 100000 && info.height <= 100000 &&
        static_cast<long long>(info.width) * info.height <= 50'000'000LL)
      info.solid.assign(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height), false);
    std::function<void(const nlohmann::json&)> tiles = [&](const nlohmann::json& layers) {
      if (!layers.is_array() || info.solid.empty()) return;
      for (const auto& l : layers) {
        if (!l.is_object()) continue;
        if (l.contains("layers")) tiles(l["layers"]);
        if (l.value("type", "") != "tilelayer" || !l.contains("data") || !l["data"].is_array()) continue;
        bool ground = false;
        for (const auto& p : l.value("properties", nlohmann::json::array()))
          if (p.is_object() && p.value("name", "") == "physicsLayer" && p.contains("value") &&
              p["value"].is_number_integer() && p["value"].get<int>() == Tavro::Layers::kGround)
            ground = true;
        if (!ground) continue;
        const int lw = l.value("width", info.width);
        const auto& data = l["data"];
        for (std::size_t i = 0; i < data.size(); ++i) {
          if (!data[i].is_number_unsigned() || data[i].get<unsigned long long>() == 0 || lw <= 0) continue;
          const int col = static_cast<int>(i % static_cast<std::size_t>(lw));
          const int row = static_cast<int>(i / static_cast<std::size_t>(lw));
          const int y = info.height - 1 - row;
          if (col < info.width && y >= 0)
            info.solid[static_cast<std::size_t>(y) * static_cast<std::size_t>(info.width) +
                       static_cast<std::size_t>(col)] = true;
        }
      }
    };
    tiles(m.value("layers", nlohmann::json::array()));
  }
  for (const auto& [mouth, target] : pipeTargets)
    if (auto it = points.find(target); it != points.end()) info.pipes.push_back({mouth, it->second});
  std::sort(info.stars.begin(), info.stars.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
  std::sort(info.hiddenTiles.begin(), info.hiddenTiles.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
  return info;
}

std::vector<Waypoint> PlanWaypoints(const LevelInfo& level) {
  // Points: 0 the start, then the stars, the pipes' mouths and exits, the flag (or the far right).
  std::vector<eng::Vec2> at{level.start};
  const std::size_t star0 = at.size();
  for (const auto& s : level.stars) at.push_back(s);
  const std::size_t pipe0 = at.size();
  for (const auto& p : level.pipes) {
    at.push_back(p.mouth);
    at.push_back(p.exit);
  }
  float right = level.start.x;
  for (const auto& p : at) right = std::max(right, p.x);
  const std::size_t flag = at.size();
  at.push_back(level.hasFlag ? level.flag : eng::Vec2{right + 1, level.start.y});
  const std::size_t n = at.size();
  constexpr double kFar = 1e18;
  std::vector<double> cost(n * n, kFar);
  std::vector<std::size_t> via(n * n, n);  // the first step of the cheapest way from i to j
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const double dx = at[j].x - at[i].x, dy = std::abs(at[j].y - at[i].y);
      cost[i * n + j] = (dx >= 0 ? dx : -3 * dx) + 0.5 * dy;
      via[i * n + j] = j;
    }
  std::vector<bool> trip(level.pipes.size(), false);  // the pipe is quicker than the walk to its exit
  for (std::size_t k = 0; k < level.pipes.size(); ++k) {
    const std::size_t mouth = pipe0 + 2 * k, exit = mouth + 1;
    trip[k] = cost[mouth * n + exit] > 10.0;
    if (trip[k]) cost[mouth * n + exit] = 10.0;
  }
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        if (cost[i * n + k] + cost[k * n + j] < cost[i * n + j] - 1e-9) {
          cost[i * n + j] = cost[i * n + k] + cost[k * n + j];
          via[i * n + j] = via[i * n + k];
        }
  std::vector<std::size_t> order(level.stars.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = star0 + i;  // stars are sorted by x
  auto total = [&](const std::vector<std::size_t>& o) {
    double sum = 0;
    std::size_t from = 0;
    for (std::size_t s : o) {
      sum += cost[from * n + s];
      from = s;
    }
    return sum + cost[from * n + flag];
  };
  if (order.size() <= 7) {
    std::vector<std::size_t> best = order, o = order;
    double bestCost = total(o);
    while (std::next_permutation(o.begin(), o.end()))
      if (const double c = total(o); c < bestCost - 1e-9) {
        bestCost = c;
        best = o;
      }
    order = best;
  }
  std::vector<Waypoint> out;
  std::vector<bool> struck(level.hiddenTiles.size(), false);
  std::size_t from = 0;
  order.push_back(flag);
  for (std::size_t target : order) {
    // Walk the cheapest way; every pipe trip on it (a mouth followed by its exit) is a waypoint.
    for (std::size_t i = from; i != target;) {
      const std::size_t step = via[i * n + target];
      if (i >= pipe0 && i < flag && (i - pipe0) % 2 == 0 && step == i + 1 && trip[(i - pipe0) / 2])
        out.push_back({Waypoint::Kind::Pipe, static_cast<int>((i - pipe0) / 2), at[i]});
      i = step;
    }
    if (target != flag) {
      for (std::size_t h = 0; h < level.hiddenTiles.size(); ++h) {
        const eng::Vec2 tile = level.hiddenTiles[h];
        if (std::abs(tile.x - at[target].x) <= 8 && tile.y < at[target].y && !struck[h]) {
          struck[h] = true;
          out.push_back({Waypoint::Kind::Hidden, static_cast<int>(h), {tile.x, tile.y - 1.5f}});
        }
      }
      out.push_back({Waypoint::Kind::Star, static_cast<int>(target - star0), at[target]});
    }
    from = target;
  }
  return out;
}

std::vector<double> WayField(const LevelInfo& level, eng::Vec2 to) {
  const int w = level.width, h = level.height;
  if (level.solid.empty()) return {};
  std::vector<double> field(level.solid.size(), -1);
  auto cell = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  auto open = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && !level.solid[cell(x, y)]; };
  int tx = std::clamp(static_cast<int>(std::floor(to.x)), 0, w - 1),
      ty = std::clamp(static_cast<int>(std::floor(to.y)), 0, h - 1);
  while (ty < h - 1 && !open(tx, ty)) ++ty;  // a pipe's mouth sits on its top tiles
  if (!open(tx, ty)) return field;
  using Item = std::pair<double, std::size_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  field[cell(tx, ty)] = 0;
  queue.push({0, cell(tx, ty)});
  while (!queue.empty()) {
    const auto [d, c] = queue.top();
    queue.pop();
    if (d > field[c]) continue;
    const int x = static_cast<int>(c % static_cast<std::size_t>(w)),
              y = static_cast<int>(c / static_cast<std::size_t>(w));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !open(x + dx, y + dy)) continue;
        // Diagonally only past open corners (not through the corner of two tiles).
        if (dx != 0 && dy != 0 && (!open(x + dx, y) || !open(x, y + dy))) continue;
        const double nd = d + (dx != 0 && dy != 0 ? 1.41421356 : 1.0);
        double& f = field[cell(x + dx, y + dy)];
        if (f < 0 || nd < f) {
          f = nd;
          queue.push({nd, cell(x + dx, y + dy)});
        }
      }
  }
  return field;
}

SearchOutcome FindRoute(const LevelInfo& level, const SearchOptions& options, ForkPool& pool) {
  const auto t0 = std::chrono::steady_clock::now();
  SearchOutcome out;
  std::unique_ptr<SnapshotTree> tree;
  if (options.snapshots) {
    tree = std::make_unique<SnapshotTree>(level.map, pool.jobs());
    if (!tree->ok()) {
      std::fprintf(stderr, "autoplay: %s; every run replays its plan from a clean start instead\n",
                   tree->error().c_str());
      tree.reset();
    }
  }
  Runner runner(level, pool, tree.get());
  const long long runs0 = runner.runs();
  std::vector<Node> beam{Node{}};
  beam[0].r.alive = true;
  beam[0].snap = tree ? SnapshotTree::kRoot : -1;
  double best = -1e18;
  int sinceBest = 0;
  Node bestNode;
  const int starsWanted = options.allStars ? static_cast<int>(level.stars.size()) : 0;
  const std::vector<Waypoint> waypoints = options.allStars ? PlanWaypoints(level) : std::vector<Waypoint>{};
  std::vector<std::vector<double>> fields;
  for (const Waypoint& w : waypoints) fields.push_back(WayField(level, w.at));
  if (options.verbose && options.allStars) {
    std::fprintf(stderr, "  waypoints:");
    for (const Waypoint& w : waypoints)
      std::fprintf(stderr, " %s at (%.1f, %.1f)",
                   w.kind == Waypoint::Kind::Star   ? "star"
                   : w.kind == Waypoint::Kind::Pipe ? "pipe"
                                                    : "hidden tile under",
                   static_cast<double>(w.at.x), static_cast<double>(w.at.y));
    std::fprintf(stderr, "\n");
  }
  for (int step = 0; step < options.maxSteps; ++step) {
    // An all-stars search that has made no progress for a while keeps more places: the way on from
    // a dead end (around a ledge, up a pipe) looks worse at first than the dead end does.
    const int wide = options.allStars && sinceBest >= kWidenAfter ? options.beam * kWiden : options.beam;
    std::vector<Runner::Candidate> cands;
    std::vector<const Node*> from;
    for (const Node& n : beam)
      for (const Segment& s : options.allStars ? StarMoves() : Moves()) {
        Plan p = n.plan;
        p.push_back(s);
        cands.push_back({std::move(p), n.snap, n.plan.size(), false});
        from.push_back(&n);
      }
    std::map<std::tuple<int, int, int, bool, int>, Node> places;
    std::size_t finishedAt = cands.size();
    runner.Run(cands, [&](std::size_t i, const RunResult& r, SnapshotTree::Id) {
      if (!r.loaded) return;
      if (r.finished && r.stars >= starsWanted) {
        if (finishedAt == cands.size() || r.finishFrame < out.result.finishFrame ||
            (r.finishFrame == out.result.finishFrame && i < finishedAt)) {
          finishedAt = i;
          out.result = r;
        }
        return;
      }
      if (!r.alive || r.doomed || r.finished) return;
      const int stage = options.allStars ? Advance(level, waypoints, from[i]->stage, r) : 0;
      Node n{
          cands[i].plan,  r, Worth(level, waypoints, fields, stage, r, options.allStars), i, stage, -1, from[i]->snap,
          from[i]->parent};
      const auto key = std::make_tuple(static_cast<int>(std::floor(r.x * 2)), static_cast<int>(std::floor(r.y)),
                                       r.keptStarMask, r.grounded, stage);
      auto it = places.find(key);
      if (it == places.end())
        places.emplace(key, std::move(n));
      else if (Better(n, it->second))
        it->second = std::move(n);
    });
    out.steps = step + 1;
    if (finishedAt < cands.size()) {
      out.found = true;
      out.plan = cands[finishedAt].plan;
      break;
    }
    std::vector<Node> next;
    for (auto& [key, n] : places) next.push_back(std::move(n));
    std::sort(next.begin(), next.end(), Better);
    if (options.robustShift > 0) next = PreferSturdy(std::move(next), wide, options, runner);
    if (next.size() > static_cast<std::size_t>(wide)) next.resize(static_cast<std::size_t>(wide));
    if (tree) {
      // The beam's snapshots: each from its parent's (one segment), or from the root (the whole
      // plan) every `kRebase` steps, so no line of forks grows long.
      std::vector<Runner::Candidate> keep;
      const bool rebase = (step + 1) % kRebase == 0;
      for (const Node& n : next)
        keep.push_back({n.plan, rebase ? SnapshotTree::kRoot : n.parent, rebase ? 0 : n.plan.size() - 1, true});
      runner.Run(keep, [&](std::size_t i, const RunResult&, SnapshotTree::Id snap) { next[i].snap = snap; });
      next.erase(std::remove_if(next.begin(), next.end(), [](const Node& n) { return n.snap < 0; }), next.end());
      // The beam's snapshots and their parents (the sturdiness check of the next step starts
      // there) stay; the step before's go.
      std::set<SnapshotTree::Id> wanted;
      for (const Node& n : next) wanted.insert({n.snap, n.parent});
      for (const Node& n : beam)
        for (SnapshotTree::Id id : {n.snap, n.parent})
          if (!wanted.count(id)) runner.Drop(id);
    }
    if (next.empty()) break;
    if (next[0].worth > best + 0.25) {
      best = next[0].worth;
      bestNode = next[0];
      sinceBest = 0;
    } else if (++sinceBest > options.patience) {
      beam = std::move(next);
      break;
    }
    if (options.verbose)
      std::fprintf(
          stderr,
          "  step %d: best x %.1f y %.1f stars %d (mask %x) waypoints %d coins %d worth %.1f (beam %d, %zu places, "
          "%lld runs, %.0f s)\n",
          step, next[0].r.x, next[0].r.y, next[0].r.stars, next[0].r.starMask, next[0].stage, next[0].r.coins,
          next[0].worth, wide, places.size(), runner.runs() - runs0, Since(t0));
    beam = std::move(next);
    if (Since(t0) > options.timeLimit) break;
  }
  if (!out.found) {
    out.plan = bestNode.plan;
    out.result = bestNode.r;
    if (options.verbose) {
      std::fprintf(stderr, "  the best plan (frames dir jump down):");
      for (const Segment& g : out.plan) std::fprintf(stderr, " %d/%d/%d/%d", g.frames, g.dir, g.jump, g.down ? 1 : 0);
      std::fprintf(stderr, "\n");
    }
  }
  out.seconds = Since(t0);
  out.runs = runner.runs() - runs0;
  return out;
}

RunResult Replay(const std::string& map, const Plan& plan, ForkPool& pool, double extraSeconds) {
  SimOptions o;
  o.settleFrames = 0;
  o.runToFrame = PlanEnd(plan) + static_cast<long long>(extraSeconds * 60);
  o.stopOnDeath = false;
  return pool.Run(1, [&](std::size_t) { return Simulate(map, ToEvents(plan), PlanEnd(plan), o); })[0];
}

double Robustness(const std::string& map, const Plan& plan, int count, int jitter, unsigned seed, ForkPool& pool) {
  if (count <= 0 || plan.empty()) return 0;
  std::vector<Plan> copies;
  for (int c = 0; c < count; ++c) {
    std::mt19937 rng(seed + static_cast<unsigned>(c));
    std::uniform_int_distribution<int> shift(-jitter, jitter);
    // Each boundary between segments moves on its own (the shifts do not add up along the plan).
    Plan p = plan;
    long long start = 0, end = 0, prevEnd = 0;
    for (Segment& s : p) {
      end = start + s.frames;
      const long long moved = std::max(prevEnd + 1, end + shift(rng));
      s.frames = static_cast<int>(moved - prevEnd);
      prevEnd = moved;
      start = end;
      if (s.jump > 0) s.jump = std::clamp(s.jump + shift(rng), 1, std::max(1, s.frames - 1));
    }
    copies.push_back(std::move(p));
  }
  SimOptions o;
  o.settleFrames = 0;
  o.stopOnDeath = true;
  const auto results = pool.Run(copies.size(), [&](std::size_t i) {
    SimOptions oi = o;
    oi.runToFrame = PlanEnd(copies[i]) + 20 * 60;
    return Simulate(map, ToEvents(copies[i]), PlanEnd(copies[i]), oi);
  });
  int finished = 0;
  for (const auto& r : results) finished += r.finished ? 1 : 0;
  return static_cast<double>(finished) / static_cast<double>(count);
}

std::vector<TightSpot> TightSpots(const std::string& map, const Plan& plan, ForkPool& pool) {
  std::vector<std::pair<int, int>> moves;  // (segment, shift)
  std::vector<Plan> plans;
  for (std::size_t i = 0; i + 1 < plan.size(); ++i)
    for (int shift : {-1, 1}) {
      Plan p = plan;
      if (p[i].frames + shift < 1 || p[i + 1].frames - shift < 1) continue;
      p[i].frames += shift;
      p[i + 1].frames -= shift;
      plans.push_back(std::move(p));
      moves.emplace_back(static_cast<int>(i), shift);
    }
  const auto results = pool.Run(plans.size(), [&](std::size_t i) {
    SimOptions o;
    o.settleFrames = 0;
    o.runToFrame = PlanEnd(plans[i]) + 20 * 60;
    return Simulate(map, ToEvents(plans[i]), PlanEnd(plans[i]), o);
  });
  std::vector<TightSpot> out;
  long long frame = kFirstFrame;
  std::vector<long long> ends;
  for (const Segment& s : plan) ends.push_back(frame += s.frames);
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i].finished) continue;
    const auto [seg, shift] = moves[i];
    out.push_back({seg, ends[static_cast<std::size_t>(seg)], plan[static_cast<std::size_t>(seg)], shift,
                   results[i].deaths > 0 || !results[i].alive ? "died" : "stuck", results[i].x});
  }
  return out;
}

}  // namespace tavro::autoplay
