// The World's lists of components by kind and by frame hook: lookups by type keep the order of a scan
// of every object, and every component whose class has a frame hook gets it, however it was made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace component_lists {

struct Marker : eng::Component {
  explicit Marker(std::string id_ = "") : id(std::move(id_)) {}
  std::string id;
};
struct SpecialMarker : Marker {
  using Marker::Marker;
};
struct Other : eng::Component {};

std::vector<std::string> Ids(const std::vector<Marker*>& found) {
  std::vector<std::string> ids;
  for (const Marker* m : found) ids.push_back(m->id);
  return ids;
}

struct Ticker : eng::Component {
  int fixed = 0, updates = 0, late = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++late; }
};
// Inherits its hooks without naming them.
struct QuietTicker : Ticker {};
struct UpdateOnly : eng::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

static_assert(eng::detail::FrameHooksOf<Marker>() == 0);
static_assert(eng::detail::FrameHooksOf<UpdateOnly>() == eng::detail::kUpdateHook);
static_assert(eng::detail::FrameHooksOf<QuietTicker>() == eng::detail::kEveryFrameHook);

class ComponentLists : public ::testing::Test {
 protected:
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
};

TEST_F(ComponentLists, LookupsByTypeFollowObjectOrderThenComponentOrderAcrossKinds) {
  EXPECT_EQ(eng::FindObjectOfType<Marker>(), nullptr);  // asked before any kind of it exists
  auto* first = eng::GameObject::Create("first");
  auto* second = eng::GameObject::Create("second");
  second->AddComponent<SpecialMarker>("second.special");
  second->AddComponent<Marker>("second.plain");
  auto* hidden = eng::GameObject::Create("hidden");
  hidden->AddComponent<Marker>("hidden");
  hidden->SetActive(false);
  // Added last, to the oldest object: still found first.
  first->AddComponent<Other>();
  first->AddComponent<Marker>("first");

  EXPECT_EQ(Ids(eng::FindObjectsOfType<Marker>()),
            (std::vector<std::string>{"first", "second.special", "second.plain"}));
  EXPECT_EQ(Ids(eng::FindObjectsOfType<Marker>(true)),
            (std::vector<std::string>{"first", "second.special", "second.plain", "hidden"}));
  EXPECT_EQ(eng::FindObjectOfType<Marker>()->id, "first");
  ASSERT_EQ(eng::FindObjectsOfType<SpecialMarker>().size(), 1u);
  EXPECT_EQ(eng::FindObjectOfType<SpecialMarker>()->id, "second.special");
  EXPECT_EQ(eng::FindObjectsOfType<eng::Transform>().size(), 2u);  // the hidden object's is left out
}

TEST_F(ComponentLists, DestroyedComponentsLeaveTheLookupsAtOnceAndTheListsStayUsable) {
  std::vector<eng::GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(eng::GameObject::Create("object"));
    objects.back()->AddComponent<Marker>(std::to_string(i));
  }
  eng::Destroy(objects[1]);
  eng::Destroy(objects[4]->GetComponent<Marker>());
  // The object goes at once; a component destroyed alone stays listed until the end of the frame.
  EXPECT_EQ(Ids(eng::FindObjectsOfType<Marker>()), (std::vector<std::string>{"0", "2", "3", "4", "5"}));
  world.Tick();
  EXPECT_EQ(Ids(eng::FindObjectsOfType<Marker>()), (std::vector<std::string>{"0", "2", "3", "5"}));
  // A kind whose every component was destroyed is found again once it has a new one.
  auto* special = eng::GameObject::Create("special")->AddComponent<SpecialMarker>("special");
  EXPECT_EQ(eng::FindObjectsOfType<SpecialMarker>().size(), 1u);
  eng::Destroy(special->gameObject());
  world.Tick();
  EXPECT_TRUE(eng::FindObjectsOfType<SpecialMarker>().empty());
  objects[5]->AddComponent<SpecialMarker>("5.special");
  EXPECT_EQ(eng::FindObjectOfType<SpecialMarker>()->id, "5.special");
  eng::Destroy(objects[5]->GetComponent<SpecialMarker>());
  world.Tick();
  objects[4]->AddComponent<Marker>("4.again");
  eng::GameObject::Create("o6")->AddComponent<Marker>("6");
  EXPECT_EQ(Ids(eng::FindObjectsOfType<Marker>()), (std::vector<std::string>{"0", "2", "3", "4.again", "5", "6"}));
  eng::Destroy(objects[0]);
  world.Tick();
  EXPECT_EQ(eng::FindObjectOfType<Marker>()->id, "2");
}

TEST_F(ComponentLists, EveryComponentWithAFrameHookGetsItHoweverItWasMade) {
  auto* go = eng::GameObject::Create("go");
  auto* direct = go->AddComponent<Ticker>();
  auto* inherited = go->AddComponent<QuietTicker>();
  // Made without its static type, of a kind whose hooks were never recorded: it gets every hook.
  auto* unknown = static_cast<UpdateOnly*>(go->AddComponent(std::make_unique<UpdateOnly>()));
  // Made by a factory of a kind whose hooks were recorded.
  eng::detail::RecordFrameHooks<Ticker>();
  auto* byName = static_cast<Ticker*>(go->AddComponent(std::unique_ptr<eng::Component>(std::make_unique<Ticker>())));
  for (int i = 0; i < 6; ++i) world.Tick();  // 100 ms: five fixed steps
  for (const Ticker* t : {direct, static_cast<Ticker*>(inherited), byName}) {
    EXPECT_EQ(t->fixed, 5);
    EXPECT_EQ(t->updates, 6);
    EXPECT_EQ(t->late, 6);
  }
  EXPECT_EQ(unknown->updates, 6);
  // A disabled one is skipped, and picked up again when enabled.
  direct->SetEnabled(false);
  world.Tick();
  direct->SetEnabled(true);
  world.Tick();
  EXPECT_EQ(direct->updates, 7);
  EXPECT_EQ(inherited->updates, 8);
}

}  // namespace component_lists
