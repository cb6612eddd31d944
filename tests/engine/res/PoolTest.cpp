// Object pool: reuse, OnSpawn, delayed returns.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/res/ObjectPool.h"
#include "engine/res/Resources.h"
#include "tests/engine/res/ResTestKinds.h"

using namespace eng;
using Testing::Probe;

namespace {
// Drives the object pool through spawning, returning and respawning copies, and checks which
// object comes back and in what state. SetUp makes an inactive template carrying a Probe, whose
// spawns counter shows how often OnSpawn ran. RunSeconds ticks the world at 60 steps a second,
// which is what lets delayed returns fall due.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::RegisterKinds();
    Resources::SetRoots({RES_FIXTURES "/resources"});
    _template = GameObject::Create("Fireball");
    _template->AddComponent<Probe>()->value = 4;
    _template->SetActive(false);
  }
  void RunSeconds(double s) {
    // Adding 0.5 rounds to the nearest tick: 0.4 s gives 24 ticks, and a product just under a
    // whole number does not lose one.
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) _world.Tick();
  }
  World _world{WorldSettings{1.0 / 60.0}};
  GameObject* _template = nullptr;
};
}  // namespace

TEST_F(PoolTest, DespawnedCopyIsReusedAndToldOfEachSpawn) {
  ObjectPool& pool = ObjectPool::Current();
  GameObject* parent = GameObject::Create("Cannon");
  GameObject* a = pool.Spawn(_template, {1, 2, 0}, Quat::Identity(), parent->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_EQ(a->transform()->position(), Vec3(1, 2, 0));
  EXPECT_EQ(a->GetComponent<Probe>()->value, 4);
  EXPECT_EQ(a->GetComponent<Probe>()->spawns, 1);
  GameObject* b = pool.Spawn(_template, {0, 0, 0});
  EXPECT_NE(a, b);

  pool.Despawn(a);
  pool.Despawn(a);  // twice is harmless
  EXPECT_FALSE(a->activeSelf());
  // One entry, not two: if the second Despawn had queued the object again, two later spawns could
  // receive the same copy.
  EXPECT_EQ(pool.FreeCount(_template), 1);
  GameObject* c = pool.Spawn(_template, {3, 0, 0});
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->transform()->parent(), nullptr);
  EXPECT_EQ(c->transform()->position(), Vec3(3, 0, 0));
  EXPECT_EQ(c->GetComponent<Probe>()->spawns, 2);
  // The two are b and the reused a.
  EXPECT_EQ(pool.ActiveCount(_template), 2);
  EXPECT_FALSE(_template->activeSelf());

  // Prefab templates pool the same way.
  auto coin = Resources::Load<Prefab>("Prefabs/Coin");
  GameObject* k = pool.Spawn(coin, {0, 0, 0});
  pool.Despawn(k);
  EXPECT_EQ(pool.Spawn(coin, {1, 0, 0}), k);
}

TEST_F(PoolTest, DelayedDespawnFiresOnGameTimeAndIgnoresAReusedCopy) {
  ObjectPool& pool = ObjectPool::Current();
  GameObject* a = pool.Spawn(_template, {0, 0, 0});
  // Due after 30 ticks: the copy is still active after 24 and gone after 36.
  pool.Despawn(a, 0.5f);
  RunSeconds(0.4);
  EXPECT_TRUE(a->activeSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(a->activeSelf());

  // A delayed return from the copy's previous life must not take it away again.
  GameObject* b = pool.Spawn(_template, {0, 0, 0});
  ASSERT_EQ(b, a);
  pool.Despawn(b, 0.5f);
  pool.Despawn(b);
  GameObject* c = pool.Spawn(_template, {0, 0, 0});
  ASSERT_EQ(c, a);
  // These 60 ticks pass the 30 at which the old return would have fired, so a copy that is still
  // active shows it was dropped.
  RunSeconds(1.0);
  EXPECT_TRUE(c->activeSelf());

  // Frozen time holds delayed returns.
  pool.Despawn(c, 0.1f);
  // With the scale at 0, the next 30 ticks add no game time and the 0.1 s delay does not count
  // down.
  Time::SetTimeScale(0);
  RunSeconds(0.5);
  EXPECT_TRUE(c->activeSelf());
  Time::SetTimeScale(1);
  RunSeconds(0.2);
  EXPECT_FALSE(c->activeSelf());
}

TEST_F(PoolTest, DestroyedCopiesLeaveThePoolAndForeignObjectsAreDestroyed) {
  ObjectPool& pool = ObjectPool::Current();
  GameObject* a = pool.Spawn(_template, {0, 0, 0});
  pool.Despawn(a);
  // The copy is destroyed while it waits in the pool for reuse. After the tick, Spawn must hand
  // out a live object and not the dead entry.
  Destroy(a);
  _world.Tick();
  GameObject* b = pool.Spawn(_template, {0, 0, 0});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->activeSelf());
  GameObject* stray = GameObject::Create("Stray");
  // The pool never spawned this object and has no template to file it under, so Despawn destroys
  // it.
  pool.Despawn(stray);
  EXPECT_TRUE(stray->IsDestroyed());
}
