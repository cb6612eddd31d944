// The level checks.
#include "Checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "Reach.h"
#include "engine/res/AssetError.h"

namespace tavro::levels {
namespace {

// Checks one level for things that would spoil play and returns them as a list of problems.
// CheckLevelFile builds the level and reads its facts, then CheckLevel goes over the objects one
// by one and after that over the tile columns to find pits. The reach map is built once up front
// and serves the tests of pickups, checkpoints and the goal. Positions are in tile units with y
// growing upwards, and tile (x, y) spans x to x+1 and y to y+1. A level that fails to load yields
// a single problem instead of an exception.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  // Drops trailing zeros and then a bare point: 1.50 gives 1.5, and 2.00 gives 2.
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string At(eng::Vec2 p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

std::string Describe(const PlacedObject& o) {
  std::string s = "object id " + std::to_string(o.id);
  if (!o.name.empty()) s += " '" + o.name + "'";
  if (!o.cls.empty()) s += " (" + o.cls + ")";
  return s;
}

bool IsBlock(const std::string& cls) {
  return cls == "BasicBrick" || cls.rfind("ItemTile", 0) == 0 || cls.rfind("InvisibleTile", 0) == 0 ||
         cls == "MultiCoinBox";
}

/// The anchor lies inside a solid tile (more than `eps` from its edges).
bool InsideTile(const LevelFacts& f, eng::Vec2 p, float eps = 0.05f) {
  const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
  if (!f.SolidAt(x, y)) return false;
  // Distances from the cell's left and bottom edges. At x 3.02 fx is 0.02, so the point counts as
  // on the face if cell 2 is free; if cell 2 is solid too, this edge does not rule it out.
  const float fx = p.x - static_cast<float>(x), fy = p.y - static_cast<float>(y);
  // On a boundary to a free cell it is on the tile's face, not inside it.
  if (fx < eps && !f.SolidAt(x - 1, y)) return false;
  if (fx > 1 - eps && !f.SolidAt(x + 1, y)) return false;
  if (fy < eps && !f.SolidAt(x, y - 1)) return false;
  if (fy > 1 - eps && !f.SolidAt(x, y + 1)) return false;
  return true;
}

// Shrinks the box by eps on each side so that touching is not overlap: a box from x 2 to 3 covers
// cells floor(2.05) to floor(2.95), which is column 2 alone.
bool BoxOverlapsTiles(const LevelFacts& f, const Box& b, float eps = 0.05f) {
  for (int y = static_cast<int>(std::floor(b.minY + eps)); y <= static_cast<int>(std::floor(b.maxY - eps)); ++y)
    for (int x = static_cast<int>(std::floor(b.minX + eps)); x <= static_cast<int>(std::floor(b.maxX - eps)); ++x)
      if (f.SolidAt(x, y)) return true;
  return false;
}

/// The highest floor top at or below `p` in its column: solid tiles, blocks and platforms.
bool FloorBelow(const LevelFacts& f, eng::Vec2 p, int selfId, float& top) {
  bool found = false;
  const int x = static_cast<int>(std::floor(p.x));
  // Walks down from the point's own cell, or from the top row if the point is higher, so the first
  // open-topped tile is the highest. The extra 0.5 admits a floor slightly above the point: at y
  // 4.6 a top at 5 still counts.
  for (int y = std::min(f.height - 1, static_cast<int>(std::floor(p.y))); y >= 0; --y)
    if (f.SolidAt(x, y) && !f.SolidAt(x, y + 1) && static_cast<float>(y + 1) <= p.y + 0.5f) {
      top = static_cast<float>(y + 1);
      found = true;
      break;
    }
  // A platform replaces the tile floor only when its top is higher; selfId keeps an object from
  // being its own floor.
  for (const PlacedObject& o : f.objects)
    if (o.active && o.id != selfId)
      for (const Box& b : o.solids)
        if (b.minX <= p.x && p.x <= b.maxX && b.maxY <= p.y + 0.5f && (!found || b.maxY > top)) {
          top = b.maxY;
          found = true;
        }
  return found;
}

}  // namespace

// Tells which classes may sit in solid tiles without a report. The empty name covers objects
// without a class, and names starting with Background pass by prefix.
bool MayOverlapTiles(const std::string& cls) {
  static const std::set<std::string> kinds = {"",
                                              "PipeDown",
                                              "PipeUp",
                                              "PipeExit",
                                              "EatingPlantPipe",
                                              "FireBar",
                                              "LavaFireball",
                                              "DeathZone",
                                              "Water",
                                              "ActiveZone",
                                              "BossZone",
                                              "BossBullet",
                                              "BossHealthBar",
                                              "LevelCamera",
                                              "LevelServices",
                                              "ParallaxLayer"};
  return kinds.count(cls) > 0 || cls.rfind("Background", 0) == 0;
}

std::vector<Problem> CheckLevel(const LevelFacts& f) {
  std::vector<Problem> out;
  auto add = [&](const PlacedObject* o, std::string reason) {
    out.push_back({f.file, o ? o->id : 0, o ? Describe(*o) : "map", std::move(reason)});
  };
  if (!f.hasPlayerStart) add(nullptr, "no Player object: the level has no start");
  const ReachMap reach(f);

  int flags = 0, castles = 0;
  for (const PlacedObject& o : f.objects) {
    // Pickups end at the continue below, so the body and reference checks further down do not
    // apply to them. An inactive one is still tested against tiles, but not for reach.
    const bool coin = o.cls == "StableCoin", star = o.cls == "StableStar";
    // Pickups: not inside a tile, and within reach.
    if (coin || star) {
      const char* what = coin ? "coin" : "star";
      if (InsideTile(f, o.position))
        add(&o, std::string(what) + " inside a solid tile at " + At(o.position) + ": it cannot be picked up");
      else if (o.active &&
               !reach.Touched({o.position.x - 0.25f, o.position.y - 0.25f, o.position.x + 0.25f, o.position.y + 0.25f}))
        add(&o, std::string(what) + " at " + At(o.position) + " is out of the player's reach (no jump, fall, " +
                    "spring, pipe or swim gets there)");
      continue;
    }
    if (o.cls == "ReviveMilestone") {
      float top = 0;
      if (InsideTile(f, o.position)) {
        add(&o, "checkpoint inside a solid tile at " + At(o.position) + ": the revived player would be stuck");
      } else if (!FloorBelow(f, o.position, o.id, top)) {
        add(&o, "checkpoint at " + At(o.position) + " has no floor under it: the revived player falls");
      } else {
        // With the anchor at y 6 and a floor top at 5 this is 1, the expected height; the
        // tolerance applies both ways. Reach is then asked at the floor, where the player would
        // stand, not at the anchor.
        const float above = o.position.y - top;
        if (above < 1.0f - kCheckpointTolerance)
          add(&o, "checkpoint too low: " + Num(above) + " above its floor at y " + Num(top) +
                      " (expected 1): the revived player's feet come back 1 below it, inside the ground");
        else if (above > 1.0f + kCheckpointTolerance)
          add(&o, "checkpoint too high: " + Num(above) + " above its floor at y " + Num(top) +
                      " (expected 1): the revived player comes back in the air");
        else if (!reach.StoodNear({o.position.x, top}))
          add(&o, "checkpoint at " + At(o.position) + " is out of the player's reach");
      }
      continue;
    }
    if (o.cls == "Flag") ++flags;
    if (o.cls == "Castle") ++castles;
    if ((o.cls == "Flag" || o.cls == "Castle") &&
        !reach.Touched({o.position.x - 0.5f, o.position.y, o.position.x + 0.5f, o.position.y + 2.0f}))
      add(&o, o.cls + " at " + At(o.position) + " is out of the player's reach: the level cannot be finished");
    // Bodies inside the ground.
    if (!MayOverlapTiles(o.cls)) {
      if (InsideTile(f, o.position))
        add(&o,
            "placed inside solid tiles at " + At(o.position) + (IsBlock(o.cls) ? " (a block over a ground tile)" : ""));
      else if (IsBlock(o.cls) || o.Has("OnewayPlatform") || o.Has("FallDownPlatform") || o.Has("SinkPlatform"))
        for (const Box& b : o.solids)
          if (BoxOverlapsTiles(f, b)) {
            add(&o, "its solid body at " + At(o.position) + " overlaps solid tiles");
            break;
          }
    }
    // References.
    for (const auto& [field, target] : o.references) {
      if (target == 0)
        add(&o, "reference '" + field + "' is not set");
      else if (!f.Find(target))
        add(&o,
            "reference '" + field + "' names object id " + std::to_string(target) + ", which the map does not have");
    }
    if (o.Has("MovingPlatform") && o.path.size() != 2) add(&o, "moving platform without both 'start' and 'end'");
    if ((o.cls == "PipeDown" || o.cls == "PipeUp") && o.pipeTarget == 0) add(&o, "pipe without a 'target'");
  }
  if (flags == 0) add(nullptr, "no Flag: the level has no goal pole");
  if (castles == 0) add(nullptr, "no Castle: the level cannot be finished");

  // Pits: columns whose bottom row is open, each needing a death zone reaching down to it.
  std::vector<Box> deathZones;
  for (const PlacedObject& o : f.objects)
    if (o.active && (o.cls == "DeathZone" || o.tag == "DeathTrigger"))
      for (const Box& b : o.triggers) deathZones.push_back(b);
  // Tests the middle of the column, so a zone from x 12 to 14 covers columns 12 and 13. Its lower
  // edge must be at y 1 or below, the top of the bottom row.
  auto covered = [&](int x) {
    const float cx = static_cast<float>(x) + 0.5f;
    for (const Box& b : deathZones)
      if (b.minX <= cx && cx <= b.maxX && b.minY <= 1.0f) return true;
    return false;
  };
  // A column is closed by a bottom-row tile or by an active solid over its middle that reaches
  // down to y 1; a platform higher up leaves it open.
  auto open = [&](int x) {
    if (f.SolidAt(x, 0)) return false;
    for (const PlacedObject& o : f.objects)
      if (o.active)
        for (const Box& b : o.solids)
          if (b.minX <= static_cast<float>(x) + 0.5f && static_cast<float>(x) + 0.5f <= b.maxX && b.minY <= 1.0f)
            return false;
    return true;
  };
  // Neighbouring open columns are reported as one pit: if 12 to 14 are open, end stops at 14 and
  // the scan goes on at 15.
  for (int x = 0; x < f.width;) {
    if (!open(x)) {
      ++x;
      continue;
    }
    int end = x;
    while (end + 1 < f.width && open(end + 1)) ++end;
    std::vector<int> bare;
    for (int c = x; c <= end; ++c)
      if (!covered(c)) bare.push_back(c);
    if (!bare.empty()) {
      const std::string span = end > x ? std::to_string(x) + "-" + std::to_string(end) : std::to_string(x);
      std::string cols;
      // Columns are named only when part of the pit is covered: with 12 to 14 open and 14 alone
      // uncovered, the text says 14-14.
      if (static_cast<int>(bare.size()) != end - x + 1)
        cols = " (columns " + std::to_string(bare.front()) + "-" + std::to_string(bare.back()) + " uncovered)";
      out.push_back({f.file, 0, "tiles x " + span,
                     "pit without a death zone under it" + cols + ": a fall there leaves the level unseen"});
    }
    x = end + 1;
  }
  // Map-wide problems have id 0 and come before objects with positive ids; the stable sort keeps
  // the order of finding within one id.
  std::stable_sort(out.begin(), out.end(), [](const Problem& a, const Problem& b) { return a.id < b.id; });
  return out;
}

std::vector<Problem> CheckLevelFile(const std::string& file) {
  LevelWorld world;
  try {
    const LevelFacts facts = BuildAndRead(world, file);
    return CheckLevel(facts);
  } catch (const std::exception& e) {
    // For the file a.map and the text "a.map: bad", 5 + 2 characters go and "bad" remains; a text
    // at most one character longer than the name loses just the name.
    std::string text = e.what();
    // The loader's message already names the file.
    if (text.rfind(file, 0) == 0) text = text.substr(file.size() + (text.size() > file.size() + 1 ? 2 : 0));
    return {{file, 0, "map", "refused by the game's loader: " + text}};
  }
}

}  // namespace tavro::levels
