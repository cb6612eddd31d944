// The collider registry: what it registers at activation, lookups of unknown colliders, several
// colliders per component, a second registry, and colliders that went away.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Resources.h"
#include "game/controller/PhysicHelper.h"
#include "game/enemies/AGroundMonster.h"
#include "game/world/MovingPlatform.h"
#include "game/world/OnewayPlatform.h"
#include "tests/game/controller/PlayerWorld.h"

using namespace Tavro;

namespace {
// Gives each test a fresh world with the prefab kinds registered before its body runs. The tests
// create their objects before first asking for PhysicHelper::Instance(), so that these are there
// when the registry gathers its components.
class PhysicHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { Testing::RegisterKinds(); }
  eng::World world{eng::WorldSettings{0.02}};

  // The active state is settled here, before the registry is first asked for, since it decides
  // whether the walker gets registered.
  eng::GameObject* Walker(bool active) {
    auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/Walker");
    eng::GameObject* go = eng::Instantiate(prefab);
    go->SetActive(active);
    return go;
  }
};
}  // namespace

TEST_F(PhysicHelperTest, RegistersActiveComponentsOncePerColliderAndSkipsInactiveOnes) {
  eng::GameObject* awake = Walker(true);
  eng::GameObject* asleep = Walker(false);
  auto* platform = eng::GameObject::Create("Oneway");
  platform->AddComponent<OnewayPlatform>();
  // Two colliders on one object: both must lead to the platform, so a registry that kept just one
  // per component would fail.
  auto* a = platform->AddComponent<eng::BoxCollider2D>();
  auto* b = platform->AddComponent<eng::BoxCollider2D>();
  // A collider with no game component beside it, used as the unknown one in the lookups below.
  auto* stray = eng::GameObject::Create("Stray")->AddComponent<eng::BoxCollider2D>();

  PhysicHelper* registry = PhysicHelper::Instance();
  auto* awakeCollider = awake->GetComponent<eng::Collider2D>();
  EXPECT_TRUE(registry->ColliderIsEnemy(awakeCollider));
  EXPECT_EQ(registry->GetEnemy(awakeCollider), awake->GetComponent<AGroundMonster>());
  EXPECT_FALSE(registry->ColliderIsEnemy(asleep->GetComponent<eng::Collider2D>()));
  EXPECT_EQ(registry->GetEnemy(asleep->GetComponent<eng::Collider2D>()), nullptr);
  EXPECT_TRUE(registry->ColliderIsOneWayPlatform(a));
  EXPECT_TRUE(registry->ColliderIsOneWayPlatform(b));
  // Unknown and null colliders answer "no" without failing.
  AGroundMonster* monster = nullptr;
  EXPECT_FALSE(registry->TryGetEnemy(stray, monster));
  EXPECT_EQ(registry->GetEnemy(stray), nullptr);
  EXPECT_EQ(registry->GetEnemy(nullptr), nullptr);
  EXPECT_EQ(registry->GetHiddenItem(stray), nullptr);
  EXPECT_FALSE(registry->ColliderIsPlatform(nullptr));
  // Later registrations (objects made after the level started).
  asleep->SetActive(true);
  // The registry already exists by now, so the walker it skipped is handed over as a collider and
  // monster pair.
  registry->AddGroundMonster(asleep->GetComponent<eng::Collider2D>(), asleep->GetComponent<AGroundMonster>());
  EXPECT_TRUE(registry->ColliderIsEnemy(asleep->GetComponent<eng::Collider2D>()));
}

TEST_F(PhysicHelperTest, ASecondRegistryDestroysItsOwnObjectAndLeavesTheFirstAlone) {
  Walker(true);
  PhysicHelper* first = PhysicHelper::Instance();
  const std::size_t enemies = first->enemiesCache.size();
  // There must be an entry to lose; with an empty cache, the unchanged size checked at the end
  // would prove nothing.
  ASSERT_EQ(enemies, 1u);
  auto* host = eng::GameObject::Create("SecondRegistry");
  host->AddComponent<PhysicHelper>();
  // No tick has run since AddComponent, so the second registry must have marked its host as
  // destroyed while being added.
  EXPECT_TRUE(host->IsDestroyed());
  EXPECT_EQ(PhysicHelper::Instance(), first);
  EXPECT_EQ(first->enemiesCache.size(), enemies);
}

TEST_F(PhysicHelperTest, AColliderThatWentAwayNoLongerAnswersForItsOldOwner) {
  auto* mover = eng::GameObject::Create("Mover");
  auto* box = mover->AddComponent<eng::BoxCollider2D>();
  auto* platform = mover->AddComponent<MovingPlatform>();
  PhysicHelper* registry = PhysicHelper::Instance();
  MovingPlatform* found = nullptr;
  ASSERT_TRUE(registry->TryGetMovigPlatform(box, found));
  EXPECT_EQ(found, platform);
  eng::Destroy(mover);
  // Lets the destruction go through before the lookup. From here on the test uses box just as a
  // key and never dereferences it.
  world.Tick();
  EXPECT_FALSE(registry->TryGetMovigPlatform(box, found));
  // The variable still held the platform from the first lookup, so null here shows that a failed
  // lookup clears its output instead of leaving the old value.
  EXPECT_EQ(found, nullptr);
}
