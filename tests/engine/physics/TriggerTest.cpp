// Trigger enter/exit from our own overlap pass: kinematic and static pairs, child colliders, disabling,
// destruction and callbacks that change the scene while events are delivered.
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Testing {
namespace {

using eng::RigidbodyType2D;

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformEntersAndExitsAStaticTrigger) {
  auto* volume = Box("water", {3, 0}, {1, 1}, 4, true);
  auto* player = Body("player", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic, 7);
  Record(volume);
  Record(player);
  Steps(1);
  EXPECT_TRUE(Take().empty());

  Move(player, {1.9f, 0});  // 0.1 short of the volume: no overlap yet
  Steps(1);
  EXPECT_TRUE(Take().empty());
  Move(player, {2.2f, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"water enter player", "player enter water"}));
  Move(player, {3.0f, 0});  // staying inside sends nothing more
  Steps(3);
  EXPECT_TRUE(Take().empty());
  Move(player, {5.0f, 0});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"water exit player", "player exit water"}));
  EXPECT_EQ(world.GetSystem<eng::PhysicsSystem>()->triggerPairCount(), 0u);
}

TEST_F(PhysicsTest, ChildColliderReportsToItsOwnObjectAndToTheBodysObject) {
  auto* player = Body("player", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  auto* feet = Box("feet", {0, -0.6f}, {0.5f, 0.2f}, 0, true, player->transform());
  auto* coin = Box("coin", {0, -2}, {0.5f, 0.5f});
  Record(player);
  Record(feet);
  Record(coin);
  EXPECT_EQ(feet->attachedRigidbody(), player);
  Move(player, {0, -1.2f});
  Steps(1);
  // Feet overlap the coin; the player's own box does not (its bottom is at -1.7, the coin's top at -1.75).
  EXPECT_EQ(Take(), (Lines{"feet enter coin", "player enter coin", "coin enter feet"}));
}

TEST_F(PhysicsTest, StaticPairsSameBodyPairsAndIgnoredLayersNeverTrigger) {
  Box("volume", {0, 0}, {2, 2}, 4, true);
  Box("ground", {0, 0}, {4, 1}, 3);  // static inside a static volume: nothing
  auto* player = Body("player", {5, 0}, {1, 1}, RigidbodyType2D::Kinematic, 7);
  Box("sensor", {5, 0}, {2, 2}, 7, true, player->transform());  // on the player's own body
  auto* spikes = Box("spikes", {5, 0}, {1, 1}, 6, true);
  Record(player);
  eng::Physics2D::IgnoreLayerCollision(7, 6, true);
  Steps(2);
  EXPECT_TRUE(Take().empty());
  // Switching the pair back on lets the overlap begin at the next step.
  eng::Physics2D::IgnoreLayerCollision(6, 7, false);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"player enter spikes", "player enter spikes"}));  // both of its colliders
  (void)spikes;
}

TEST_F(PhysicsTest, DisablingInsideAVolumeExitsAtOnceAndEnablingEntersAgain) {
  auto* volume = Box("volume", {0, 0}, {2, 2}, 0, true);
  auto* player = Body("player", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  auto* box = player->GetComponent<eng::BoxCollider2D>();
  Record(volume);
  struct Way {
    const char* name;
    std::function<void(bool)> set;
  } ways[] = {
      {"collider enabled", [&](bool on) { box->SetEnabled(on); }},
      {"object active", [&](bool on) { player->gameObject()->SetActive(on); }},
      {"body simulated", [&](bool on) { player->SetSimulated(on); }},
      {"body enabled", [&](bool on) { player->SetEnabled(on); }},
  };
  Steps(1);
  ASSERT_EQ(Take(), (Lines{"volume enter player"}));
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    w.set(false);
    EXPECT_EQ(Take(), (Lines{"volume exit player"}));  // delivered before any further step
    Steps(2);
    EXPECT_TRUE(Take().empty());
    w.set(true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"volume enter player"}));
  }
}

TEST_F(PhysicsTest, DestroyedObjectsSendExitAndNothingAfterwards) {
  auto* volume = Box("volume", {0, 0}, {2, 2}, 0, true);
  auto* a = Body("a", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  auto* b = Body("b", {0.2f, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  Record(volume);
  Record(a);
  Record(b);
  Steps(1);
  Take();

  eng::Destroy(volume->gameObject());
  Steps(1);  // destruction happens at the end of this frame
  EXPECT_EQ(Take(), (Lines{"volume exit a", "a exit volume", "volume exit b", "b exit volume"}));
  eng::Destroy(a->gameObject());
  Steps(3);
  EXPECT_TRUE(Take().empty());
  Move(b, {5, 5});
  Steps(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(world.GetSystem<eng::PhysicsSystem>()->triggerPairCount(), 0u);
}

// Enters a pickup: deactivates itself and destroys the player's object on the spot.
class Trap : public eng::Component {
 public:
  explicit Trap(std::vector<std::string>* log) : _log(log) {}
  void OnTriggerEnter2D(eng::Collider2D* other) override {
    _log->push_back("trap caught " + other->gameObject()->name);
    eng::Destroy(other->gameObject());
    other->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
  }
  void OnTriggerExit2D(eng::Collider2D* other) override {
    _log->push_back("trap released " + other->gameObject()->name);
  }

 private:
  std::vector<std::string>* _log;
};

TEST_F(PhysicsTest, CallbacksMayDeactivateAndDestroyWhileEventsAreDelivered) {
  auto* trap = Box("trap", {0, 0}, {2, 2}, 0, true);
  trap->gameObject()->AddComponent<Trap>(&log);
  auto* p1 = Body("p1", {5, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  auto* p2 = Body("p2", {5, 3}, {1, 1}, RigidbodyType2D::Kinematic);
  Record(p1);
  Record(p2);
  Steps(1);
  // Both players arrive in the same step. The first enter takes the trap away: p1 still hears of the
  // overlap it was part of (and of its end), while p2's overlap ended before delivery and is dropped.
  Move(p1, {0, 0});
  Move(p2, {0, 0.5f});
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"trap caught p1", "p1 enter trap", "trap released p1", "p1 exit trap"}));
  Steps(3);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(world.GetSystem<eng::PhysicsSystem>()->triggerPairCount(), 0u);
}

}  // namespace
}  // namespace Testing
