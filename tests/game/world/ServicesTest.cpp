// Level services: checkpoints fire once and move the revive point, active zones wake once, parallax
// layers follow part of the camera, and the back key closes a panel.
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/controller/PlayerController.h"
#include "game/world/ActiveZone.h"
#include "game/world/DIsableObject.h"
#include "game/world/IngameManager.h"
#include "game/world/ParallaxLayer.h"
#include "game/world/ReviveMilestone.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// The pause checks bracket the label delay of 1.1 s: after 1.0 s the canvas is still hidden, and
// at 1.2 s it is up, which leaves 0.1 s of slack on either side for frame steps. Checkin() is
// called directly, so no player or physics contact is needed.
TEST_F(LevelTest, CheckpointChecksInOnceAndShowsItsLabelOnePointOneSecondsLater) {
  auto* milestone = Place("ReviveMilestone", {0, 1, 0})->GetComponent<ReviveMilestone>();
  Frames(1);
  EXPECT_EQ(milestone->_text->text, "CHECKPOINT");
  milestone->Checkin();
  // The repeated call must be harmless. The checked-in state, the disabled collider and the value
  // 1 in "Activated" are all read after both calls.
  milestone->Checkin();
  EXPECT_TRUE(milestone->CheckedIn());
  EXPECT_FALSE(milestone->GetComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_TRUE(milestone->fx->activeSelf());
  Seconds(1.0);
  EXPECT_FALSE(milestone->_canvas->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(milestone->_canvas->activeSelf());
  EXPECT_EQ(milestone->_anim->GetInteger("Activated"), 1);
}

TEST_F(LevelTest, TheLastCheckpointReachedIsTheRevivePointAndGoingBackDoesNotMoveIt) {
  // Checkpoints one unit above the floor: the revival puts the small player's feet (0.378 below its
  // origin) on the floor.
  const eng::Vec3 at5{5, 0.378f, 0}, at15{15, 0.378f, 0};
  Solid("floor", {0, -0.5f}, {80, 1});
  Place("ReviveMilestone", {5, 1, 0});
  Place("ReviveMilestone", {15, 1, 0});
  auto* player = Place("Player", {0, 0.4f, 0})->GetComponent<PlayerController>();
  // The player stands at x = 0, five units short of the first checkpoint, so this time passes
  // without giving it a revive point.
  Seconds(0.3);
  EXPECT_FALSE(player->CanRevive());
  player->Teleport({5, 0.4f, 0});
  Seconds(0.2);
  EXPECT_TRUE(player->CanRevive());
  EXPECT_LT((player->revivePosition() - at5).Magnitude(), 1e-5f);
  player->Teleport({15, 0.4f, 0});
  Seconds(0.2);
  EXPECT_LT((player->revivePosition() - at15).Magnitude(), 1e-5f);
  // The checkpoint at x = 5 has already checked in, so standing on it again must leave the point
  // at x = 15. A rule that took the latest checkpoint touched would fail here.
  player->Teleport({5, 0.4f, 0});
  Seconds(0.2);
  EXPECT_LT((player->revivePosition() - at15).Magnitude(), 1e-5f);
}

// No ReviveMilestone is placed, so CanRevive() stays false even after the death, and Revive() has
// to fall back to where the player was placed, x = 3, rather than to x = 12 where it died.
TEST_F(LevelTest, RevivalBeforeAnyCheckpointPutsThePlayerBackAtItsStart) {
  Solid("floor", {0, -0.5f}, {80, 1});
  auto* services = Place("LevelServices", {0, 0, 0})->GetComponent<IngameManager>();
  auto* player = Place("Player", {3, 0.4f, 0})->GetComponent<PlayerController>();
  Seconds(0.3);
  player->Teleport({12, 0.4f, 0});
  Seconds(0.2);
  player->ForceDead(false);
  Seconds(3.5);
  ASSERT_FALSE(player->CanRevive());
  services->Revive();
  // No frame runs between Revive() and this check, so y is still the placed 0.4 and has not
  // settled to the 0.378 at which the feet touch the floor. That is why exact equality works.
  EXPECT_EQ(player->transform()->position(), eng::Vec3(3, 0.4f, 0));
  EXPECT_EQ(player->level(), 1);
}

TEST_F(LevelTest, ActiveZoneSleepsUntilThePlayerComesNearAndThenStaysAwake) {
  eng::GameObject* character = eng::GameObject::Create("character");
  character->transform()->SetPosition({0, 0, 0});
  eng::GameObject* point = eng::GameObject::Create("wake");
  point->transform()->SetPosition({20, 0, 0});
  eng::GameObject* member = eng::GameObject::Create("member");
  auto* zones = eng::GameObject::Create("zones")->AddComponent<ActiveZone>();
  zones->character = character->transform();
  // The limit is compared with the squared distance, so 100 means a radius of 10 units. At 10.5
  // units the square is 110.25 and the zone sleeps; at 9.5 it is 90.25 and the zone wakes.
  zones->lenghtPower2 = 100;
  zones->zones.push_back({point->transform(), false, {member}});
  Frames(2);
  // The member was created active and the character is 20 units away, so it is the component that
  // put the member to sleep.
  EXPECT_FALSE(member->activeSelf());
  character->transform()->SetPosition({20, 10.5f, 0});  // 10.5 units away
  Frames(3);
  EXPECT_FALSE(member->activeSelf());
  character->transform()->SetPosition({20, 9.5f, 0});
  Frames(3);
  EXPECT_TRUE(member->activeSelf());
  EXPECT_TRUE(zones->zones[0].isActive);
  member->SetActive(false);  // a zone wakes once: it never switches its members again
  Frames(3);
  EXPECT_FALSE(member->activeSelf());
}

TEST_F(LevelTest, ActiveZoneWithoutZonesSwitchesItselfOff) {
  eng::GameObject* go = eng::GameObject::Create("zones");
  go->AddComponent<ActiveZone>();
  Frames(1);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(LevelTest, ParallaxLayerFollowsItsShareOfTheCameraHorizontallyOnly) {
  eng::GameObject* cam = eng::GameObject::Create("camera");
  // The layer gets no reference to the camera; the tag marks this one as the main camera.
  cam->tag = "MainCamera";
  cam->AddComponent<eng::Camera>();
  eng::GameObject* layer = eng::GameObject::Create("hills");
  layer->transform()->SetPosition({1, 2, 3});
  auto* parallax = layer->AddComponent<ParallaxLayer>();
  parallax->multiplier = 0.5f;
  // This frame runs with the camera still at the origin, so the layer starts from (1, 2, 3) with
  // no camera offset. The later move of 10 then gives x = 1 + 0.5 * 10 = 6.
  Frames(1);
  cam->transform()->SetPosition({10, 4, 0});
  Frames(1);
  EXPECT_EQ(layer->transform()->position(), eng::Vec3(6, 2, 3));
  // The camera does not move in the next frame, yet y must become 2 + 0.5 * 4 = 4. The layer
  // therefore has to work from the camera's whole offset, not from its movement since the last
  // frame.
  parallax->horizontalOnly = false;
  Frames(1);
  EXPECT_EQ(layer->transform()->position(), eng::Vec3(6, 2 + 0.5f * 4, 3));
}

TEST_F(LevelTest, BackKeyClosesThePanelItsCloserBelongsTo) {
  eng::GameObject* panel = eng::GameObject::Create("panel");
  eng::GameObject* closer = eng::GameObject::Create("closer", panel->transform());
  closer->AddComponent<DIsableObject>()->owner = panel;
  Frames(1);
  eng::Input::Post({eng::InputEvent::Kind::Key, "Escape", {}, 0});
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());
  // Input is shared by the whole process, so it is cleared to keep the posted key from reaching a
  // later test.
  eng::Input::Reset();
}

}  // namespace
}  // namespace Testing
