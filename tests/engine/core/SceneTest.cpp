/*
 * Loads scenes through a builder that fills scene A or B with two probes each. The probes count
 * Awake and Start calls in static counters, which SetUp zeroes because they outlive a test. Ticks
 * of the World carry a requested load through, so the checks on its result come after one.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

namespace {

struct Probe : eng::Component {
  static inline int starts = 0, awakes = 0;
  void Awake() override { ++awakes; }
  void Start() override {
    EXPECT_EQ(awakes, 2) << "every Awake of the scene runs before any Start";
    ++starts;
  }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::starts = Probe::awakes = 0;
    eng::SceneManager::RegisterBuilder([](const std::string& name) {
      if (name != "A" && name != "B") return false;
      eng::GameObject::Create(name + "-1")->AddComponent<Probe>();
      eng::GameObject::Create(name + "-2")->AddComponent<Probe>();
      return true;
    });
  }
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
};

TEST_F(Scenes, LoadReplacesObjectsButKeepsDontDestroyOnLoad) {
  auto* keeper = eng::GameObject::Create("keeper");
  eng::DontDestroyOnLoad(keeper);
  std::vector<std::pair<std::string, std::string>> changes;
  eng::SceneManager::activeSceneChanged().Add([&](std::string a, std::string b) { changes.emplace_back(a, b); });
  eng::SceneManager::LoadScene("A");
  world.Tick();
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "A");
  world.Tick();
  EXPECT_EQ(Probe::starts, 2);
  // B brings two more awakes; without this reset the count would reach 4 and the check in Start
  // would fail.
  Probe::starts = Probe::awakes = 0;
  eng::SceneManager::LoadScene("B");
  world.Tick();
  EXPECT_EQ(eng::GameObject::Find("A-1"), nullptr);
  EXPECT_NE(eng::GameObject::Find("B-1"), nullptr);
  EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
  // One change into A, then one from A to B.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1], (std::pair<std::string, std::string>{"A", "B"}));
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = eng::SceneManager::LoadSceneAsync("A");
  // Set before the first Tick, so the load cannot activate during the ten below.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) world.Tick();
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(eng::GameObject::Find("A-1"), nullptr);
  op->allowSceneActivation = true;
  world.Tick();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(eng::GameObject::Find("A-1"), nullptr);
}

}  // namespace
