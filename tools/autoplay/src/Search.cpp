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
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "SnapshotTree.h"

namespace tavro::autoplay {
namespace {

/// Steps between snapshots made from the root (a fork's cost grows with the line of forks above it).
constexpr int kRebase = 8;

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

struct Node {
  Plan plan;
  RunResult r;
  double worth = 0;
  std::size_t order = 0;              ///< the candidate's number in its step (ties go to the lower)
  SnapshotTree::Id snap = -1;         ///< the plan's snapshot (snapshot search)
  SnapshotTree::Id parent = -1;       ///< the snapshot of the plan without its newest segment
  SnapshotTree::Id grandparent = -1;  ///< and without its two newest
};

bool Better(const Node& a, const Node& b) { return a.worth > b.worth || (a.worth == b.worth && a.order < b.order); }

double Worth(const LevelInfo& level, const RunResult& r, bool allStars) {
  if (r.finished) return 1e7 - static_cast<double>(r.finishFrame);
  if (!allStars || r.stars >= static_cast<int>(level.stars.size())) return 1000.0 * r.stars + r.x;
  double nearest = 1e9;
  for (std::size_t i = 0; i < level.stars.size(); ++i)
    if (!(r.starMask & (1 << i))) nearest = std::min(nearest, RouteDistance(level, {r.x, r.y + 0.8f}, level.stars[i]));
  return 1000.0 * r.stars - nearest;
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
std::vector<Node> PreferSturdy(std::vector<Node> nodes, const SearchOptions& options, Runner& runner) {
  const std::size_t looked = std::min(nodes.size(), static_cast<std::size_t>(options.beam) * 3);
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
        if ((cls == "PipeDown" || cls == "PipeUp") && o.contains("properties") && o["properties"].is_array())
          for (const auto& p : o["properties"])
            if (p.is_object() && p.value("name", "") == "target" && p.contains("value") &&
                p["value"].is_number_integer())
              pipeTargets.emplace_back(at, p["value"].get<int>());
      }
    }
  };
  walk(m.value("layers", nlohmann::json::array()), 0, 0);
  for (const auto& [mouth, target] : pipeTargets)
    if (auto it = points.find(target); it != points.end()) info.pipes.push_back({mouth, it->second});
  std::sort(info.stars.begin(), info.stars.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
  return info;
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
  for (int step = 0; step < options.maxSteps; ++step) {
    std::vector<Runner::Candidate> cands;
    std::vector<const Node*> from;
    for (const Node& n : beam)
      for (const Segment& s : Moves()) {
        Plan p = n.plan;
        p.push_back(s);
        cands.push_back({std::move(p), n.snap, n.plan.size(), false});
        from.push_back(&n);
      }
    std::map<std::tuple<int, int, int, bool>, Node> places;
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
      Node n{cands[i].plan, r, Worth(level, r, options.allStars), i, -1, from[i]->snap, from[i]->parent};
      const auto key = std::make_tuple(static_cast<int>(std::floor(r.x * 2)), static_cast<int>(std::floor(r.y)),
                                       r.starMask, r.grounded);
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
    if (options.robustShift > 0) next = PreferSturdy(std::move(next), options, runner);
    if (next.size() > static_cast<std::size_t>(options.beam)) next.resize(static_cast<std::size_t>(options.beam));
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
      std::fprintf(stderr,
                   "  step %d: best x %.1f y %.1f stars %d coins %d worth %.1f (%zu places, %lld runs, %.0f s)\n", step,
                   next[0].r.x, next[0].r.y, next[0].r.stars, next[0].r.coins, next[0].worth, places.size(),
                   runner.runs() - runs0, Since(t0));
    beam = std::move(next);
    if (Since(t0) > options.timeLimit) break;
  }
  if (!out.found) {
    out.plan = bestNode.plan;
    out.result = bestNode.r;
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
