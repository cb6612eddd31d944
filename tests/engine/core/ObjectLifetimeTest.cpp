/*
 * Checks when destroyed objects and components really go, and what refs, lookups and event
 * handlers see before and after. Destroy only marks its target; a later Tick removes it, and from
 * then on refs to it compare equal to null. The tests step a World in frames of 1/60 s, so delays
 * translate into frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

namespace {

struct Marker : eng::Component {
  // The count lives in the test, so it can still be read once the component is gone. Null means
  // nobody is counting.
  int* destroyed = nullptr;
  void OnDestroy() override {
    if (destroyed) ++*destroyed;
  }
};
struct Other : eng::Component {};

class ObjectLifetime : public ::testing::Test {
 protected:
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
};

TEST_F(ObjectLifetime, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNull) {
  auto* parent = eng::GameObject::Create("parent");
  auto* child = eng::GameObject::Create("child", parent->transform());
  int destroyed = 0;
  child->AddComponent<Marker>()->destroyed = &destroyed;
  eng::Ref<eng::GameObject> refParent = parent;
  eng::Ref<Marker> refMarker = child->GetComponent<Marker>();
  eng::Destroy(parent);
  EXPECT_TRUE(parent->IsDestroyed());
  EXPECT_TRUE(refParent != nullptr);  // still there until the frame ends
  world.Tick();
  EXPECT_TRUE(refParent == nullptr);
  EXPECT_TRUE(refMarker == nullptr);
  // Destroying the parent takes the child with it, and the child's component hears OnDestroy
  // exactly once.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(eng::GameObject::Find("child"), nullptr);
}

TEST_F(ObjectLifetime, DelayedDestroyUsesGameTime) {
  auto* go = eng::GameObject::Create("x");
  eng::Ref<eng::GameObject> ref = go;
  eng::Destroy(go, 0.1f);
  // 0.1 s is six frames. After five ticks 0.083 s have passed and the object must still be there;
  // after seven, 0.117 s, it must be gone. The sixth frame is left unchecked because rounding
  // could decide it either way.
  for (int i = 0; i < 5; ++i) world.Tick();
  EXPECT_TRUE(ref != nullptr);
  for (int i = 0; i < 2; ++i) world.Tick();
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(ObjectLifetime, DestroyingAComponentKeepsTheObject) {
  auto* go = eng::GameObject::Create("x");
  auto* m = go->AddComponent<Marker>();
  eng::Ref<Marker> ref = m;
  eng::Destroy(m);
  world.Tick();
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  EXPECT_NE(eng::GameObject::Find("x"), nullptr);
}

TEST_F(ObjectLifetime, LookupsFindByTypeInChildrenParentsAndHiddenObjects) {
  auto* root = eng::GameObject::Create("root");
  auto* mid = eng::GameObject::Create("mid", root->transform());
  auto* leaf = eng::GameObject::Create("leaf", mid->transform());
  leaf->AddComponent<Other>();
  root->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponentInChildren<Other>(), leaf->GetComponent<Other>());
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
  mid->SetActive(false);
  // The leaf's own flag is untouched; an inactive parent is enough to hide it from lookups unless
  // inactive objects are asked for.
  EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Other>(true), nullptr);
  EXPECT_TRUE(eng::FindObjectsOfType<Other>().empty());
  EXPECT_EQ(eng::FindObjectsOfType<Other>(true).size(), 1u);
  EXPECT_EQ(eng::GameObject::Find("root/mid/leaf"), nullptr);  // inactive
  mid->SetActive(true);
  EXPECT_EQ(eng::GameObject::Find("root/mid/leaf"), leaf);
}

TEST_F(ObjectLifetime, EventsSkipHandlersWhoseOwnerWasDestroyed) {
  eng::Event<int> ev;
  auto* go = eng::GameObject::Create("listener");
  auto* m = go->AddComponent<Marker>();
  int calls = 0;
  // This handler is tied to the component's life, while the next one has no owner and stays until
  // it is removed by its id.
  ev.Add(m, [&](int v) { calls += v; });
  auto id = ev.Add([&](int v) { calls += 10 * v; });
  ev.Invoke(1);
  // The owned handler adds 1 and the free one 10.
  EXPECT_EQ(calls, 11);
  eng::Destroy(go);
  world.Tick();
  ev.Invoke(1);
  // Only the free handler still runs, so 10 is added and not 11.
  EXPECT_EQ(calls, 21);
  ev.Remove(id);
  ev.Invoke(1);
  EXPECT_EQ(calls, 21);
}

TEST_F(ObjectLifetime, NamedEventsAreRecordedWithFrameAndArguments) {
  // The log is shared by everything in the process, so entries from earlier tests must go before
  // counting.
  eng::EventLog::Clear();
  eng::Event<eng::Vec3, int> ev("Test.OnKill");
  world.Tick();
  ev.Invoke(eng::Vec3{1, 2, 0}, 5);
  const auto& entries = eng::EventLog::Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["name"], "Test.OnKill");
  // The one Tick before Invoke makes this frame 1. Arguments are stored in call order, so index 1
  // is the int.
  EXPECT_EQ(entries[0]["frame"], 1);
  EXPECT_EQ(entries[0]["args"][1], 5);
}

}  // namespace
