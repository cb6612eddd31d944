// The level test fixture: stored settings in a temporary directory, every kind registered once, and a
// fresh World per test.
#include "tests/game/world/LevelTestSupport.h"

#include <unistd.h>

#include "engine/anim/AnimatorAssets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioKinds.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderKinds.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/res/TiledLevel.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/UIComponents.h"
#include "game/controller/ControllerModule.h"
#include "game/controller/PlayerController.h"
#include "game/data/DataModule.h"
#include "game/enemies/EnemiesModule.h"
#include "game/ui/UiModule.h"
#include "game/world/WorldModule.h"

namespace Testing {
using namespace Tavro;

// Fixtures that override this call it first, since they build objects in the world made here. Data
// path, settings, kinds and asset folders are set before that world exists.
void LevelTest::SetUp() {
  static int counter = 0;
  // The process id keeps test programs running side by side apart, and the counter separates tests
  // within one: the second test of process 4711 gets tavro-world-4711-1.
  dir = std::filesystem::temp_directory_path() /
        ("tavro-world-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::Application::SetPersistentDataPath(dir.string());
  eng::StoredSettings::Open((dir / "settings.db").string());
  // Static because the kinds outlast a single fixture: later tests in the same process skip the
  // registration.
  static bool kindsRegistered = false;
  if (!kindsRegistered) {
    kindsRegistered = true;
    eng::RegisterPhysicsKinds();
    eng::RegisterAnimatorAssets();
    eng::RegisterRenderKinds();
    eng::RegisterAudioKinds();
    eng::RegisterUIComponents();
    RegisterFeedbackKinds();
    RegisterDataKinds();
    RegisterControllerKinds();
    RegisterWorldKinds();
    RegisterEnemyKinds();
  }
  eng::Resources::SetRoots({TAVRO_SOURCE_DIR "/assets/resources"});
  eng::TiledLevel::SetLevelFolder(TAVRO_SOURCE_DIR "/assets/levels");
  eng::Audio::SetDevice(nullptr);
  eng::Debug::SetEnabled(true);
  // Seconds() counts 60 frames to the second, so this step must stay in line with it: Seconds(0.5)
  // runs 30 ticks.
  world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
  eng::TiledLevel::RegisterSceneBuilders();
  // The handlers capture this fixture, but the events are static and outlive it, so TearDown has
  // to clear them.
  PlayerController::OnKillEnemy.Add([this](eng::Vec3 p) { kills.push_back(p); });
  PlayerController::OnEatStar.Add([this](eng::Vec3 p) { stars.push_back(p); });
  PlayerController::OnFinishGame.Add([this] { ++finishes; });
}

// The world goes first, while the settings are still open and the handlers' vectors still exist.
// The directory is deleted only after the store in it is closed.
void LevelTest::TearDown() {
  world.reset();
  PlayerController::OnKillEnemy.Clear();
  PlayerController::OnEatStar.Clear();
  PlayerController::OnFinishGame.Clear();
  eng::StoredSettings::Close();
  std::filesystem::remove_all(dir);
}

void LevelTest::Frames(int n) {
  for (int i = 0; i < n; ++i) world->Tick();
}

// The size is the full extent: centre y -0.5 with height 1 puts the top at y 0.
eng::GameObject* LevelTest::Solid(const std::string& name, eng::Vec2 center, eng::Vec2 size, int layer) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->SetLayer(layer);
  go->transform()->SetPosition({center.x, center.y, 0.0f});
  go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
  return go;
}

// A missing prefab throws here, so callers get no null asset to check.
eng::GameObject* LevelTest::Place(const std::string& prefab, eng::Vec3 position) {
  auto asset = eng::Resources::LoadOrThrow<eng::Prefab>("Prefabs/" + prefab);
  return eng::Instantiate(*asset, position, eng::Quat::Identity());
}

eng::GameObject* LevelTest::PlayerBody(eng::Vec3 feet, bool withController) {
  eng::GameObject* go = eng::GameObject::Create("Player");
  go->tag = "Player";
  go->SetLayer(7);
  go->transform()->SetPosition(feet);
  auto* body = go->AddComponent<eng::Rigidbody2D>();
  body->SetBodyType(eng::RigidbodyType2D::Kinematic);
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->SetSize({0.6f, 1.5f});
  // Half the height, so the box starts at the origin: feet at 5.25 make it span 5.25 to 6.75.
  box->SetOffset({0.0f, 0.75f});
  if (withController) go->AddComponent<PlayerController>();
  return go;
}

}  // namespace Testing
