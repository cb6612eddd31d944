// The level world host: process set-up, a world per run, and the facts of a built map.
#include "LevelHost.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorAssets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioKinds.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/render/RenderKinds.h"
#include "engine/res/Resources.h"
#include "engine/res/TileLayer.h"
#include "engine/res/TiledLevel.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/UIComponents.h"
#include "game/Layers.h"
#include "game/controller/ControllerModule.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/PlayerController.h"
#include "game/data/DataModule.h"
#include "game/enemies/EnemiesModule.h"
#include "game/ui/UiModule.h"
#include "game/world/MovingPlatform.h"
#include "game/world/Springy.h"
#include "game/world/WorldModule.h"

namespace tavro::levels {
namespace {

// Sets up the engine once per process, gives each run its own World and settings store, and turns
// a map file into LevelFacts. InitProcess comes first, then a LevelWorld, and BuildAndRead while
// that world is alive. BuildAndRead joins two sources by Tiled id: the scene the game built, and a
// second reading of the map's JSON by ReadMapObjects for names, classes and references. The source
// directory sits in a function-local static, shared by InitProcess and SourceDir.
std::string& SourceDirStore() {
  static std::string dir;
  return dir;
}

/// Tiled facts the built scene does not keep: each object's class and its object references.
struct MapObjectInfo {
  std::string name, cls;
  std::vector<std::pair<std::string, int>> references;
};

// Parses without exceptions: a file that is missing or not valid JSON gives an empty result. If an
// id occurs twice, the later object replaces the earlier.
std::map<int, MapObjectInfo> ReadMapObjects(const std::string& file) {
  std::map<int, MapObjectInfo> out;
  std::ifstream in(file);
  const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
  if (!map.is_object()) return out;
  // A std::function, since the lambda has to call itself for group layers, which hold further
  // layers.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& layers) {
    if (!layers.is_array()) return;
    for (const auto& layer : layers) {
      if (!layer.is_object()) continue;
      if (layer.contains("layers")) walk(layer["layers"]);
      if (!layer.contains("objects") || !layer["objects"].is_array()) continue;
      for (const auto& obj : layer["objects"]) {
        if (!obj.is_object() || !obj.contains("id") || !obj["id"].is_number_integer()) continue;
        MapObjectInfo info;
        info.name = obj.value("name", "");
        // Tiled versions differ in the key for an object's class, so `type` stands in when `class`
        // is absent.
        info.cls = obj.value("class", obj.value("type", ""));
        // Keeps only properties of type "object". One without an integer value is recorded as 0
        // rather than dropped, so an empty reference can still be told from an absent one.
        if (obj.contains("properties") && obj["properties"].is_array())
          for (const auto& p : obj["properties"])
            if (p.is_object() && p.value("type", "") == "object")
              info.references.emplace_back(p.value("name", ""), p.contains("value") && p["value"].is_number_integer()
                                                                    ? p["value"].get<int>()
                                                                    : 0);
        out[obj["id"].get<int>()] = std::move(info);
      }
    }
  };
  walk(map.value("layers", nlohmann::json::array()));
  return out;
}

Box BoxOf(const eng::Collider2D* c) {
  const eng::Bounds b = c->bounds();
  return {b.min().x, b.min().y, b.max().x, b.max().y};
}

}  // namespace

bool PlacedObject::Has(const std::string& kind) const {
  for (const auto& k : kinds)
    if (k == kind) return true;
  return false;
}

// The pointer refers into `objects` and is valid only while that vector stays unchanged.
const PlacedObject* LevelFacts::Find(int id) const {
  for (const auto& o : objects)
    if (o.id == id) return &o;
  return nullptr;
}

void InitProcess(const std::string& sourceDir) {
  static bool done = false;
  SourceDirStore() = sourceDir;
  // A later call replaces the stored source directory and stops here; the kinds, resource roots
  // and level folder stay as the first call set them.
  if (done) return;
  done = true;
  eng::RegisterPhysicsKinds();
  eng::RegisterAnimatorAssets();
  eng::RegisterRenderKinds();
  eng::RegisterAudioKinds();
  eng::RegisterUIComponents();
  Tavro::RegisterFeedbackKinds();
  Tavro::RegisterDataKinds();
  Tavro::RegisterControllerKinds();
  Tavro::RegisterWorldKinds();
  Tavro::RegisterEnemyKinds();
  eng::Resources::SetRoots({sourceDir + "/assets/resources"});
  eng::TiledLevel::SetLevelFolder(sourceDir + "/assets/levels");
  eng::Audio::SetDevice(nullptr);
  eng::Debug::SetEnabled(false);
}

const std::string& SourceDir() { return SourceDirStore(); }

LevelWorld::LevelWorld() {
  static int counter = 0;
  // The store syncs every commit to disk; in memory-backed /dev/shm that costs nothing, and a level
  // run opens a store of its own each time.
  std::error_code ec;
  // With `ec`, a missing /dev/shm counts as "no" instead of throwing. It must also be writable, or
  // the system's temporary directory is used.
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  // The process id keeps parallel processes apart and the counter keeps worlds of one process
  // apart: tavro-levels-4711-0, then tavro-levels-4711-1.
  _dir = (base / ("tavro-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
  // Process ids get reused, so a directory left by a run that never reached its destructor is
  // emptied first.
  std::filesystem::remove_all(_dir);
  std::filesystem::create_directories(_dir);
  eng::Application::SetPersistentDataPath(_dir);
  eng::StoredSettings::Open(_dir + "/settings.db");
  _world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
  eng::TiledLevel::RegisterSceneBuilders();
}

LevelWorld::~LevelWorld() {
  // The world goes first, while the settings store is still open and the events still exist, in
  // case components use them as they are destroyed.
  _world.reset();
  // These events are static and outlive the world; handlers left in them could be called by the
  // next run after their objects are gone.
  Tavro::PlayerController::OnKillEnemy.Clear();
  Tavro::PlayerController::OnEatStar.Clear();
  Tavro::PlayerController::OnFinishGame.Clear();
  Tavro::PlayerController::OnPlayerDead.Clear();
  eng::StoredSettings::Abandon();
  std::error_code ec;
  // The error_code form does not throw on a failed removal, which in a destructor would end the
  // process.
  std::filesystem::remove_all(_dir, ec);
}

void LevelWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) _world->Tick();
}

// Accepts "Level" followed by one to six digits without a leading zero: Level0 gives 0 and Level12
// gives 12, while Level, Level012 and Level1234567 give -1. Six digits at most keeps std::stoi in
// range.
int LevelNumber(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  if (stem.size() < 6 || stem.rfind("Level", 0) != 0) return -1;
  const std::string digits = stem.substr(5);
  if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  if (digits.size() > 1 && digits[0] == '0') return -1;
  return std::stoi(digits);
}

std::vector<std::string> LevelFiles(const std::string& dir) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  // A directory that cannot be opened sets `ec` and yields no entries, so the result is an empty
  // list.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".tmj" && LevelNumber(entry.path().string()) >= 0)
      found.emplace_back(LevelNumber(entry.path().string()), entry.path().string());
  // Sorts by the number, not the text, so Level2 comes before Level10.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

LevelFacts BuildAndRead(LevelWorld& world, const std::string& file) {
  (void)world;
  eng::GameObject* root = eng::TiledLevel::BuildMap(file);
  LevelFacts facts;
  facts.file = file;
  const auto* map = root ? root->GetComponent<eng::LevelMap>() : nullptr;
  // Without a LevelMap only `file` is filled in; width and height stay 0.
  if (!map) return facts;
  facts.width = map->width;
  facts.height = map->height;
  facts.solid.assign(static_cast<std::size_t>(facts.width * facts.height), false);
  for (const eng::TileLayer* layer : root->GetComponentsInChildren<eng::TileLayer>(true)) {
    // Only tile layers on the ground physics layer count as solid; other tile layers leave no
    // trace in the facts.
    if (layer->physicsLayer != Tavro::Layers::kGround) continue;
    const int dx = static_cast<int>(std::lround(layer->offset.x));
    const int dy = static_cast<int>(std::lround(layer->offset.y));
    for (int row = 0; row < layer->height; ++row)
      for (int col = 0; col < layer->width; ++col) {
        // The mask strips the flip flags Tiled keeps in the high bits of a tile id; what remains
        // is 0 for an empty cell.
        if ((layer->GidAt(col, row) & eng::TileLayer::kGidMask) == 0) continue;
        // Layer rows count from the top, `solid` from the bottom: in a map 15 high with no offset,
        // row 0 becomes y 14. Cells that the offset pushes outside the map are dropped.
        const int x = col + dx, y = facts.height - 1 - row + dy;
        if (x >= 0 && y >= 0 && x < facts.width && y < facts.height)
          facts.solid[static_cast<std::size_t>(y * facts.width + x)] = true;
      }
  }
  facts.hasPlayerStart = map->hasPlayerStart;
  facts.playerStart = {map->playerStart.x, map->playerStart.y};

  const auto infos = ReadMapObjects(file);
  for (const auto& [id, ref] : map->objectsById) {
    eng::GameObject* go = ref.get();
    // An object that no longer exists after the build is left out of the facts.
    if (!go) continue;
    PlacedObject o;
    o.id = id;
    if (auto it = infos.find(id); it != infos.end()) {
      o.name = it->second.name;
      o.cls = it->second.cls;
      o.references = it->second.references;
    }
    const eng::Vec3 p = go->transform()->position();
    o.position = {p.x, p.y};
    o.active = go->activeSelf();
    o.tag = go->tag;
    for (const auto& c : go->components()) o.kinds.push_back(c->KindName());
    // Has searches `kinds`, so this must follow the loop that fills it.
    o.oneWay = o.Has("OnewayPlatform");
    // Triggers are taken from any layer, solids only from the ground layer, so a solid collider on
    // another layer is in neither list.
    for (const eng::Collider2D* c : go->GetComponentsInChildren<eng::Collider2D>(true)) {
      if (!c->enabled()) continue;
      if (c->isTrigger())
        o.triggers.push_back(BoxOf(c));
      else if (c->gameObject()->layer() == Tavro::Layers::kGround)
        o.solids.push_back(BoxOf(c));
    }
    // Start goes before end. With only one of them set the path has a single point, and
    // ReachSearch then treats the platform as standing still.
    if (const auto* mp = go->GetComponent<Tavro::MovingPlatform>()) {
      if (mp->start) o.path.push_back({mp->start->position().x, mp->start->position().y});
      if (mp->end) o.path.push_back({mp->end->position().x, mp->end->position().y});
    }
    if (const auto* spring = go->GetComponent<Tavro::Springy>()) o.springSpeed = spring->effectSpeed;
    for (const auto& [field, target] : o.references)
      if (field == "target") o.pipeTarget = target;
    facts.objects.push_back(std::move(o));
  }
  // Without a player in the scene, or without its ground movement, the defaults of PlayerMotion
  // remain for the values not read.
  if (const auto* player = eng::FindObjectOfType<Tavro::PlayerController>(true)) {
    PlayerMotion& m = facts.motion;
    m.gravity = player->gravity;
    m.inputRamp = player->inputAcceleration;
    m.width = player->shortSize.x;
    m.height = player->shortSize.y;
    if (const auto* land = player->groundMovement()) {
      m.runSpeed = land->speed;
      // The airborne value is a factor on the ground speed: 5 with a factor of 0.6 gives 3.
      m.airSpeed = land->speed * land->airborneHorizontalSpeedLv;
      m.jumpSpeed = land->jumpSpeed;
      m.releaseBrake = land->jumpSpeedReduction;
      // The game's limit is a signed velocity, while maxFall is a positive speed: -50 becomes 50.
      m.maxFall = -land->limitFallingSpeed;
    }
  }
  return facts;
}

}  // namespace tavro::levels
