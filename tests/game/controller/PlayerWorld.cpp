// The player tests' level world: kinds, map loading, stepping and button input.
#include "tests/game/controller/PlayerWorld.h"

#include "engine/anim/AnimatorAssets.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/render/RenderKinds.h"
#include "engine/res/TiledLevel.h"
#include "engine/ui/UIComponents.h"
#include "game/controller/ControllerModule.h"
#include "game/data/DataModule.h"
#include "game/enemies/EnemiesModule.h"
#include "game/ui/UiModule.h"
#include "game/world/WorldModule.h"

namespace Testing {

// Builds a playable level around one map and lets a test step it, press buttons and read or place
// the player. The object kinds are registered once per program, guarded by a static flag, and this
// must happen before a map is built, since the map's objects are created from them. Button calls
// just post events, so their effect shows when frames are run. The free functions read the
// player's collider rather than its transform, so positions are given by the feet and edges.
void RegisterKinds() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::RegisterPhysicsKinds();
  eng::RegisterAnimatorAssets();
  eng::RegisterUIComponents();
  eng::RegisterRenderKinds();
  Tavro::RegisterDataKinds();
  Tavro::RegisterFeedbackKinds();
  Tavro::RegisterWorldKinds();
  Tavro::RegisterEnemyKinds();
  Tavro::RegisterControllerKinds();
}

PlayerWorld::PlayerWorld(const std::string& map, double frameTime, const std::function<void()>& beforeBuild)
    : world(eng::WorldSettings{frameTime}) {
  RegisterKinds();
  Tavro::RegisterControllerDiagnostics();
  // Runs after registration but before the map exists, so a test can set data that objects read
  // while they are being created.
  if (beforeBuild) beforeBuild();
  root = eng::TiledLevel::BuildMap(std::string(CONTROLLER_MAPS) + "/" + map);
  player = eng::FindObjectOfType<Tavro::PlayerController>();
  // A map without a player is allowed; the component pointers are then not assigned here.
  if (player) {
    body = player->GetComponent<Tavro::Controller2DHelper>();
    land = player->GetComponent<Tavro::GroundMovement>();
    water = player->GetComponent<Tavro::UnderWaterMovement>();
  }
}

// Input state is global, so a button left down by one test would otherwise still be held in the
// next.
PlayerWorld::~PlayerWorld() { eng::Input::Reset(); }

void PlayerWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) world.Tick();
}

void PlayerWorld::Press(Tavro::InputType type) {
  eng::Input::Post({eng::InputEvent::Kind::ButtonDown, std::string(Tavro::InputTypeName(type)), {}, 0});
}

void PlayerWorld::Release(Tavro::InputType type) {
  eng::Input::Post({eng::InputEvent::Kind::ButtonUp, std::string(Tavro::InputTypeName(type)), {}, 0});
}

eng::GameObject* PlayerWorld::Find(const std::string& name) const {
  eng::Transform* t = root ? root->transform()->Find(name) : nullptr;
  if (t) return t->gameObject();
  // The root is searched first, then each of its direct children in order, so with duplicate names
  // the first match is returned.
  for (eng::Transform* child : root->transform()->children())
    if (eng::Transform* found = child->Find(name)) return found->gameObject();
  return nullptr;
}

float Feet(Tavro::PlayerController* player) { return player->controller2DHelper->boxCollider->bounds().min().y; }
float RightEdge(Tavro::PlayerController* player) { return player->controller2DHelper->boxCollider->bounds().max().x; }
float LeftEdge(Tavro::PlayerController* player) { return player->controller2DHelper->boxCollider->bounds().min().x; }

void PlaceFeet(Tavro::PlayerController* player, float x, float feetY) {
  eng::BoxCollider2D* box = player->controller2DHelper->boxCollider.get();
  // The collider's bottom is at y + offset - height / 2, so the transform goes this far above the
  // feet. With height 1.6 and offset 0.1 it is 0.7, and feet at 4 put the transform at 4.7. It
  // uses the current size, so change the player's size before placing it.
  const float below = box->size().y * 0.5f - box->offset().y;
  player->Teleport({x, feetY + below, 0.0f});
}

}  // namespace Testing

#include "engine/render/ParticleSystem.h"

namespace Testing {
int ActiveEffects(const std::string& name) {
  int n = 0;
  for (eng::ParticleSystem* p : eng::FindObjectsOfType<eng::ParticleSystem>())
    if (p->gameObject()->name == name) ++n;
  return n;
}
}  // namespace Testing
