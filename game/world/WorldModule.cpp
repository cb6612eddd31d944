// Registers the level-world kinds and their editor-set fields.
#include "game/world/WorldModule.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Diagnostics.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/controller/PlayerController.h"
#include "game/enemies/AGroundMonster.h"
#include "game/enemies/bosses/BossEvilBat.h"
#include "game/enemies/bosses/BossScorpion.h"
#include "game/enemies/bosses/BossZone.h"
#include "game/world/ActiveZone.h"
#include "game/world/BasicBrick.h"
#include "game/world/Bullet.h"
#include "game/world/Canon.h"
#include "game/world/Castle.h"
#include "game/world/DIsableObject.h"
#include "game/world/FallDownPlatform.h"
#include "game/world/FireBar.h"
#include "game/world/Flag.h"
#include "game/world/IngameManager.h"
#include "game/world/InvisibleTile.h"
#include "game/world/LavaFireball.h"
#include "game/world/LevelConfig.h"
#include "game/world/MovingPlatform.h"
#include "game/world/MultiCoinBox.h"
#include "game/world/OnewayPlatform.h"
#include "game/world/ParallaxLayer.h"
#include "game/world/Pickups.h"
#include "game/world/ReviveMilestone.h"
#include "game/world/Room.h"
#include "game/world/Springy.h"
#include "game/world/TranportPipe.h"
#include "game/world/Trap.h"

namespace eng {

/// A zone in a prefab or scene file: {"activeCheckpoint": reference, "goInZones": [references]}.
template <>
struct FieldTraits<Tavro::Zone> {
  // Read puts this text into its error when the value is not an object. Keep it in step with the
  // keys Read accepts and with the list in its unknown-key message.
  static std::string Expected() {
    return "a zone {\"activeCheckpoint\": reference, \"goInZones\": [references], \"isActive\": bool}";
  }
  // Walks the keys that are present, so a key left out keeps the value that `out` already had.
  // Each value is handed to the traits of its member's type, with the same context passed on to
  // each of them.
  static void Read(const nlohmann::json& v, Tavro::Zone& out, FieldReadContext& ctx) {
    if (!v.is_object()) detail::ThrowExpected(Expected(), v);
    for (auto& [key, value] : v.items()) {
      if (key == "activeCheckpoint") {
        FieldTraits<Ref<Transform>>::Read(value, out.activeCheckpoint, ctx);
      } else if (key == "goInZones") {
        FieldTraits<std::vector<Ref<GameObject>>>::Read(value, out.goInZones, ctx);
      } else if (key == "isActive") {
        FieldTraits<bool>::Read(value, out.isActive, ctx);
      } else {
        // An unknown key is an error and not skipped, so a misspelt key in a prefab or scene file
        // shows up at load and does not leave the member silently at its default.
        throw FieldValueError("unknown zone key '" + key + "' (expected activeCheckpoint, goInZones or isActive)");
      }
    }
  }
  // Copies member by member. The two reference members go through their own traits with the clone
  // map, while isActive is a plain value and needs no map. A new member of Zone has to be added
  // here and in Read, or clones and files will miss it.
  static void Copy(const Tavro::Zone& s, Tavro::Zone& d, const CloneMap& m) {
    FieldTraits<Ref<Transform>>::Copy(s.activeCheckpoint, d.activeCheckpoint, m);
    FieldTraits<std::vector<Ref<GameObject>>>::Copy(s.goInZones, d.goInZones, m);
    d.isActive = s.isActive;
  }
};

}  // namespace eng

namespace Tavro {

namespace {

using eng::ComponentRegistry;

// Tiled objects cannot hold a list of records, so a map authors one zone per ActiveZone object
// with the properties `activeCheckpoint` and `goInZones[i]`, which fill that object's first zone.
Zone& FirstZone(ActiveZone& z) {
  // Creates the zone on first use, so the two property setters can run in either order: whichever
  // comes first adds the record, and the other finds it and fills the same one.
  if (z.zones.empty()) z.zones.emplace_back();
  // The reference points into the vector, so use it at once; adding another zone can move the
  // records and leave it dangling.
  return z.zones.front();
}

// The strings given to Register and Field are the names that prefabs and maps use, so their
// spelling is part of the data format. Renaming a C++ member does not require changing its string,
// and changing a string breaks the files that use it.
void RegisterServices() {
  ComponentRegistry::Register<IngameManager>("IngameManager")
      .Field("playerController", &IngameManager::playerController);
  ComponentRegistry::Register<LevelConfig>("LevelConfig").Field("playerController", &LevelConfig::playerController);
  // Two routes lead to the same data: the field `zones` takes the whole list, while the properties
  // `activeCheckpoint` and `goInZones` reach only its first record. The properties name their
  // value type explicitly because they are built from a getter and a setter instead of a member
  // pointer.
  ComponentRegistry::Register<ActiveZone>("ActiveZone")
      .Field("character", &ActiveZone::character)
      .Field("zones", &ActiveZone::zones)
      .Field("lenghtPower2", &ActiveZone::lenghtPower2)
      .Property<eng::Ref<eng::Transform>>(
          "activeCheckpoint",
          [](const ActiveZone& z) {
            // Reading must not change the object: with no zone yet, the getter returns an empty
            // reference and adds no record. Only the setters go through FirstZone.
            return z.zones.empty() ? eng::Ref<eng::Transform>() : z.zones.front().activeCheckpoint;
          },
          [](ActiveZone& z, eng::Ref<eng::Transform> t) { FirstZone(z).activeCheckpoint = t; })
      .Property<std::vector<eng::Ref<eng::GameObject>>>(
          "goInZones",
          [](const ActiveZone& z) {
            // Returns a copy of the list, or an empty list when there is no zone, so changing the
            // result does not change the zone.
            return z.zones.empty() ? std::vector<eng::Ref<eng::GameObject>>() : z.zones.front().goInZones;
          },
          [](ActiveZone& z, std::vector<eng::Ref<eng::GameObject>> members) {
            // Replaces the first zone's whole member list; it does not append to it. The list
            // arrives by value, so it can be moved into place.
            FirstZone(z).goInZones = std::move(members);
          });
  // Members with a leading underscore are registered like the others. Taking their address here
  // requires that they stay accessible from this function, so making one private breaks the build.
  ComponentRegistry::Register<ReviveMilestone>("ReviveMilestone")
      .Field("milestoneText", &ReviveMilestone::milestoneText)
      .Field("fx", &ReviveMilestone::fx)
      .Field("_anim", &ReviveMilestone::_anim)
      .Field("_canvas", &ReviveMilestone::_canvas)
      .Field("_text", &ReviveMilestone::_text);
  ComponentRegistry::Register<ParallaxLayer>("ParallaxLayer")
      .Field("multiplier", &ParallaxLayer::multiplier)
      .Field("horizontalOnly", &ParallaxLayer::horizontalOnly);
  ComponentRegistry::Register<DIsableObject>("DIsableObject")
      .Field("owner", &DIsableObject::owner)
      .Field("allowTouchBack", &DIsableObject::allowTouchBack);
}

void RegisterBlocks() {
  // The names on the left are the texts for ItemType values, as used by the field `itemType` of
  // ItemTile below. A new enumerator needs an entry here before files can name it.
  ComponentRegistry::RegisterEnum<ItemType>(
      {{"Coin", ItemType::Coin}, {"MushRoom", ItemType::MushRoom}, {"Bomb", ItemType::Bomb}});
  // A kind without editor-set fields is still registered, so that files can refer to it by name.
  ComponentRegistry::Register<BasicBrick>("BasicBrick");
  ComponentRegistry::Register<ItemTile>("ItemTile")
      .Field("itemType", &ItemTile::itemType)
      .Field("secondMesh", &ItemTile::secondMesh)
      .Field("hiddenItem", &ItemTile::hiddenItem);
  // Names ItemTile as its base instead of repeating itemType, secondMesh and hiddenItem. The base
  // is registered above, ahead of the kinds that build on it.
  ComponentRegistry::Register<InvisibleTile>("InvisibleTile")
      .Base<ItemTile>()
      .Field("renderer", &InvisibleTile::renderer);
  ComponentRegistry::Register<MultiCoinBox>("MultiCoinBox")
      .Base<ItemTile>()
      .Field("time", &MultiCoinBox::time)
      .Field("coinPrefab", &MultiCoinBox::coinPrefab)
      .Field("coinTemplate", &MultiCoinBox::coinTemplate);
}

void RegisterPickups() {
  ComponentRegistry::Register<Coin>("Coin")
      .Field("animationHeight", &Coin::animationHeight)
      .Field("animationTime", &Coin::animationTime);
  // Registered ahead of Flower and GodLikeItem, which name it as their base and add no field of
  // their own. MushRoom and Bomb have a maxHeight too, but register their own member.
  ComponentRegistry::Register<RisingTriggerItem>("RisingTriggerItem").Field("maxHeight", &RisingTriggerItem::maxHeight);
  ComponentRegistry::Register<Flower>("Flower").Base<RisingTriggerItem>();
  ComponentRegistry::Register<GodLikeItem>("GodLikeItem").Base<RisingTriggerItem>();
  ComponentRegistry::Register<MushRoom>("MushRoom")
      .Field("startDirection", &MushRoom::startDirection)
      .Field("velocity", &MushRoom::velocity)
      .Field("maxHeight", &MushRoom::maxHeight);
  ComponentRegistry::Register<Bomb>("Bomb").Field("maxHeight", &Bomb::maxHeight);
  ComponentRegistry::Register<HandItem>("HandItem");
  ComponentRegistry::Register<MagnetItem>("MagnetItem").Field("goAds", &MagnetItem::goAds);
  ComponentRegistry::Register<StableCoin>("StableCoin");
  ComponentRegistry::Register<StableStar>("StableStar");
}

void RegisterPlatforms() {
  ComponentRegistry::Register<Springy>("Springy").Field("effectSpeed", &Springy::effectSpeed);
  ComponentRegistry::Register<MovingPlatform>("MovingPlatform")
      .Field("speed", &MovingPlatform::speed)
      .Field("start", &MovingPlatform::start)
      .Field("end", &MovingPlatform::end);
  ComponentRegistry::Register<OnewayPlatform>("OnewayPlatform");
  ComponentRegistry::Register<FallDownPlatform>("FallDownPlatform")
      .Field("fallSpeed", &FallDownPlatform::fallSpeed)
      .Field("onlyFallWhenJumpOn", &FallDownPlatform::onlyFallWhenJumpOn)
      .Field("destroydelta", &FallDownPlatform::destroydelta);
  ComponentRegistry::Register<Pipe>("Pipe").Field("outside", &Pipe::outside).Field("inside", &Pipe::inside);
  // Adds only `target`; the two points `outside` and `inside` belong to Pipe and come with the
  // base.
  ComponentRegistry::Register<TranportPipe>("TranportPipe").Base<Pipe>().Field("target", &TranportPipe::target);
}

void RegisterHazards() {
  ComponentRegistry::Register<FireBar>("FireBar")
      .Field("_speed", &FireBar::_speed)
      .Field("fireball", &FireBar::fireball);
  ComponentRegistry::Register<LavaFireball>("LavaFireball")
      .Field("startVlocity", &LavaFireball::startVlocity)
      .Field("gravity", &LavaFireball::gravity)
      .Field("cooldownTime", &LavaFireball::cooldownTime);
  ComponentRegistry::Register<Canon>("Canon")
      .Field("player", &Canon::player)
      .Field("bulletPrefab", &Canon::bulletPrefab)
      .Field("delayShoot", &Canon::delayShoot)
      .Field("startDelayTime", &Canon::startDelayTime)
      .Field("bulletSpeed", &Canon::bulletSpeed)
      .Field("_leftFx", &Canon::_leftFx)
      .Field("_rightFx", &Canon::_rightFx);
  // Trap copies timeWait into its counter in Awake, so a value from a file has to be in place
  // before Awake runs to affect the first cycle.
  ComponentRegistry::Register<Trap>("Trap")
      .Field("flax", &Trap::flax)
      .Field("top", &Trap::top)
      .Field("bottom", &Trap::bottom)
      .Field("timeWait", &Trap::timeWait)
      .Field("timeCooldown", &Trap::timeCooldown)
      .Field("delayStart", &Trap::delayStart)
      .Field("moveTime", &Trap::moveTime);
  ComponentRegistry::Register<Bullet>("Bullet")
      .Field("_forceMultiplier", &Bullet::_forceMultiplier)
      .Field("_lifeTime", &Bullet::_lifeTime);
  ComponentRegistry::Register<BulletSpawner>("BulletSpawner").Field("bulletPrefab", &BulletSpawner::bulletPrefab);
}

void RegisterGoal() {
  ComponentRegistry::Register<Flag>("Flag")
      .Field("flag", &Flag::flag)
      .Field("minPoint", &Flag::minPoint)
      .Field("_pointText", &Flag::_pointText)
      .Field("speed", &Flag::speed);
  ComponentRegistry::Register<Room>("Room").Field("size", &Room::size).Field("backdrop", &Room::backdrop);
  ComponentRegistry::Register<Castle>("Castle").Field("animator", &Castle::animator).Field("effect", &Castle::effect);
}

}  // namespace

void RegisterWorldDiagnostics() {
  // The callback captures nothing and looks the objects up anew on each call, so it keeps no
  // pointers into a level between dumps.
  eng::Diagnostics::RegisterSection("world", []() -> nlohmann::json {
    const auto coins = eng::FindObjectsOfType<StableCoin>(true);
    const auto stars = eng::FindObjectsOfType<StableStar>(true);
    const auto enemies = eng::FindObjectsOfType<AGroundMonster>(true);
    const auto milestones = eng::FindObjectsOfType<ReviveMilestone>(true);
    // These four lists decide whether there is a level to report. They hold inactive objects too,
    // so a level whose coins have all been switched off still gets its section, with coinsLeft at
    // 0.
    if (coins.empty() && stars.empty() && enemies.empty() && milestones.empty()) return nullptr;
    // A generic lambda, because the lists hold pointers to different types. The predicate decides
    // what counts, for example 10 coins of which 3 are inactive give 7.
    auto count = [](const auto& list, auto pred) {
      int n = 0;
      for (const auto* item : list)
        if (pred(item)) ++n;
      return n;
    };
    nlohmann::json out;
    out["coinsLeft"] = count(coins, [](const StableCoin* c) { return c->gameObject()->activeSelf(); });
    out["starsLeft"] = count(stars, [](const StableStar* c) { return c->gameObject()->activeSelf(); });
    // Goes by IsDead and not by the active flag, so an enemy that is switched off but not dead
    // still counts as alive.
    out["enemiesAlive"] = count(enemies, [](const AGroundMonster* e) { return !e->IsDead(); });
    // Starts as an explicit array, so that with no checkpoint reached the dump shows an empty list
    // and not null.
    nlohmann::json reached = nlohmann::json::array();
    for (const ReviveMilestone* m : milestones)
      if (m->CheckedIn()) reached.push_back(m->gameObject()->name);
    out["checkpointsReached"] = reached;
    int awake = 0;
    // Counts zones and not ActiveZone objects: one object with two active zones and another with
    // one give 3.
    for (const ActiveZone* z : eng::FindObjectsOfType<ActiveZone>(true))
      for (const Zone& zone : z->zones) awake += zone.isActive ? 1 : 0;
    out["zonesAwake"] = awake;
    out["tilesStruck"] = count(eng::FindObjectsOfType<ItemTile>(true), [](const ItemTile* t) { return t->GetHit(); });
    const PlayerController* player = eng::FindObjectOfType<PlayerController>(true);
    // Without a player the result is false, and endGame is not called on a null pointer.
    out["castleReached"] = player && player->endGame();
    // A boss level's fight: hits left and whether the arena holds the player now.
    nlohmann::json bosses = nlohmann::json::array();
    // Takes the health as a separate argument because the two boss kinds are passed as
    // AGroundMonster and each supplies its own Health. A boss without a zone is listed with
    // arenaHasPlayer false.
    auto addBoss = [&bosses](const AGroundMonster* boss, int health, const BossZone* zone) {
      bosses.push_back({{"name", boss->gameObject()->name},
                        {"kind", boss->KindName()},
                        {"health", health},
                        {"arenaHasPlayer", zone && zone->HasPlayer()}});
    };
    for (const BossEvilBat* bat : eng::FindObjectsOfType<BossEvilBat>(true))
      addBoss(bat, bat->Health(), bat->bossZone.get());
    for (const BossScorpion* scorpion : eng::FindObjectsOfType<BossScorpion>(true))
      addBoss(scorpion, scorpion->Health(), scorpion->bossZone.get());
    // The key is left out when there is no boss, so a reader of the dump must treat `bosses` as
    // optional.
    if (!bosses.empty()) out["bosses"] = std::move(bosses);
    return out;
  });
}

// Each base kind sits in the same group as the kinds derived from it and is registered before them
// there, so these calls do not separate such a pair.
void RegisterWorldKinds() {
  RegisterServices();
  RegisterBlocks();
  RegisterPickups();
  RegisterPlatforms();
  RegisterHazards();
  RegisterGoal();
}

}  // namespace Tavro
