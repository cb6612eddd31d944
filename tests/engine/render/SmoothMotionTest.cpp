// Objects moved in fixed steps are drawn between their last two step positions.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/CameraRig.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;

namespace {

// Runs right at a constant speed, moving only in fixed steps (as the game's movement does).
class Runner : public Component {
 public:
  float speed = 6.0f;  // units per second
  void FixedUpdate() override {
    Vec3 p = transform()->position();
    transform()->SetPosition({p.x + speed * Time::fixedDeltaTime(), p.y, p.z});
  }
};

using SmoothMotion = RenderFixture;

float DrawnX(const DrawList& list, std::uint64_t id) {
  for (const DrawItem& it : list.items)
    if (it.sourceId == id) return it.position.x;
  ADD_FAILURE() << "the runner is not drawn";
  return 0;
}

TEST_F(SmoothMotion, ARunnerDrawnAtSixtyFramesASecondMovesOnEveryFrame) {
  auto* sprite = Sprite("Runner", "chars/hero", {-4, 0, 0});
  auto* runner = sprite->gameObject()->AddComponent<Runner>();
  // 50 steps a second under 60 frames: without smoothing every sixth frame repeats a position.
  float last = -1e9f;
  for (int frame = 0; frame < 120; ++frame) {
    world.Tick();
    const float x = DrawnX(render->drawList(), sprite->GetInstanceID());
    if (frame > 0) {
      EXPECT_GT(x, last) << "frame " << frame;
    }
    last = x;
  }
  // Drawn at most one step behind where the runner is.
  const float behind = (runner->transform()->position().x * 64 + 640) - last;
  EXPECT_GE(behind, 0.0f);
  EXPECT_LE(behind, runner->speed * Time::fixedDeltaTime() * 64 + 0.01f);

  // A jump of many units in one step (a respawn) is drawn where it lands, not swept across.
  runner->speed = 0;
  runner->transform()->SetPosition({-6, 0, 0});
  world.Tick();
  world.Tick();
  EXPECT_FLOAT_EQ(DrawnX(render->drawList(), sprite->GetInstanceID()), -6 * 64 + 640);
}

TEST_F(SmoothMotion, TheCameraFollowsTheDrawnPosition) {
  auto* sprite = Sprite("Runner", "chars/hero", {0, 0, 0});
  sprite->gameObject()->AddComponent<Runner>();
  auto* rig = GameObject::Create("Rig")->AddComponent<CameraRig>();
  rig->offset = {0, 0};
  rig->deadZone = {0, 0};
  rig->damping = {0, 0};
  rig->Follow(sprite->transform());
  // With the view on the drawn runner it stays put on screen, frame after frame.
  for (int frame = 0; frame < 60; ++frame) {
    world.Tick();
    if (frame < 2) continue;
    EXPECT_NEAR(DrawnX(render->drawList(), sprite->GetInstanceID()), 640.0f, 0.01f) << "frame " << frame;
  }
}

}  // namespace
