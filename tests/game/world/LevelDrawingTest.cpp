// What the shipped levels draw, read from the frame's draw list: the swimmer behind the water, the
// background reaching the foot of the view, and Level1's coin room keeping the view to itself.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/TileLayer.h"
#include "engine/res/TiledLevel.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"
#include "game/controller/InputSystem.h"
#include "game/controller/PlayerController.h"
#include "game/controller/TouchButtonsFade.h"
#include "game/world/Room.h"
#include "tests/game/controller/PlayerWorld.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class LevelDrawing : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_GT(eng::SpriteAtlases::LoadDefault(), 0) << "build the assets_art target first";
    render = world->GetOrAddSystem<eng::RenderSystem>();
  }
  void TearDown() override {
    eng::SpriteAtlases::Clear();
    LevelTest::TearDown();
  }
  void Load(int level) {
    ASSERT_NE(eng::TiledLevel::BuildMap(TAVRO_SOURCE_DIR "/assets/levels/Level" + std::to_string(level) + ".tmj"),
              nullptr);
    player = eng::FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    Frames(2);
  }
  const eng::DrawList& Draw() {
    render->Build();
    return render->drawList();
  }
  /// Instance ids of every sprite under the object.
  static std::unordered_set<std::uint64_t> SpriteIds(eng::GameObject* go) {
    std::unordered_set<std::uint64_t> ids;
    for (auto* s : go->GetComponentsInChildren<eng::SpriteRenderer>()) ids.insert(s->GetInstanceID());
    return ids;
  }
  static eng::TileLayer* LayerNamed(const std::string& name) {
    for (eng::TileLayer* layer : eng::FindObjectsOfType<eng::TileLayer>())
      if (layer->layerName == name) return layer;
    return nullptr;
  }

  eng::RenderSystem* render = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(LevelDrawing, ASwimmerInLevel2sHallIsDrawnBehindTheWater) {
  Load(2);
  eng::TileLayer* water = LayerNamed("Water");
  ASSERT_NE(water, nullptr) << "Level2 draws its water in a layer of its own";
  PlaceFeet(player, 70.0f, 2.0f);
  Seconds(1);
  ASSERT_TRUE(player->IsUnderWater());
  const eng::DrawList& list = Draw();
  const auto mine = SpriteIds(player->gameObject());
  std::size_t lastPlayer = 0, firstWater = list.items.size(), playerItems = 0;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (mine.count(list.items[i].sourceId)) {
      lastPlayer = i;
      ++playerItems;
    }
    if (list.items[i].sourceId == water->GetInstanceID()) firstWater = std::min(firstWater, i);
  }
  ASSERT_GT(playerItems, 0u);
  ASSERT_LT(firstWater, list.items.size()) << "no water drawn around the swimmer";
  EXPECT_LT(lastPlayer, firstWater) << "the player is drawn over the water's tint";

  // The water's surface moves: its cells show other frames a quarter of a second later.
  auto waterCells = [&] {
    std::vector<std::pair<int, int>> cells;
    for (const eng::DrawItem& it : Draw().items)
      if (it.sourceId == water->GetInstanceID()) cells.emplace_back(it.srcX, it.srcY);
    return cells;
  };
  const auto before = waterCells();
  Seconds(0.25);
  EXPECT_NE(waterCells(), before) << "the water stands still";
}

// A view that reaches below the level (the camera let down 3 units) still has the background's
// colour along the whole foot of the screen.
class LevelBackground : public LevelDrawing, public ::testing::WithParamInterface<int> {};

TEST_P(LevelBackground, FillsTheFootOfTheView) {
  Load(GetParam());
  Seconds(0.5);
  eng::Camera* camera = eng::Camera::main();
  ASSERT_NE(camera, nullptr);
  eng::Vec3 c = camera->transform()->position();
  for (auto* rig : eng::FindObjectsOfType<eng::CameraRig>()) rig->SetEnabled(false);
  camera->transform()->SetPosition({c.x, camera->orthographicSize - 3.0f, c.z});
  const eng::DrawList& list = Draw();
  bool filled = false;
  for (const eng::DrawItem& it : list.items)
    if (it.kind == eng::DrawKind::Solid && it.sortLayer == 0 && it.color.a >= 0.99f && it.position.x <= 0.0f &&
        it.position.x + it.size.x >= list.designWidth && it.position.y + it.size.y >= list.designHeight)
      filled = true;
  EXPECT_TRUE(filled) << "Level" << GetParam() << ": nothing fills the foot of the view below the background";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBackground, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

// 1. at the castle the view stops short of the room past it;
// 2. in the room the view stays inside it, over the room's own backdrop;
// 3. back outside, the level's bounds hold again.
TEST_F(LevelDrawing, Level1sCoinRoomIsSeenOnlyFromInside) {
  Load(1);
  Room* room = eng::FindObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  const eng::Rect area = room->Area();
  eng::Camera* camera = eng::Camera::main();
  PlaceFeet(player, 175.0f, 2.0f);
  Seconds(1.5);
  EXPECT_LE(camera->ViewRect().x + camera->ViewRect().width, area.x + 1e-3f) << "the room shows past the castle";
  EXPECT_FALSE(room->HoldsView());

  PlaceFeet(player, 190.0f, 2.0f);
  Seconds(1.5);
  ASSERT_TRUE(room->HoldsView());
  const eng::Rect view = camera->ViewRect();
  EXPECT_GE(view.x, area.x - 1e-3f);
  EXPECT_LE(view.x + view.width, area.x + area.width + 1e-3f);
  EXPECT_GE(view.y, area.y - 1e-3f);
  EXPECT_LE(view.y + view.height, area.y + area.height + 1e-3f);
  // The room's backdrop covers the view: no sprite of the level's background is drawn in front of it.
  const eng::DrawList& list = Draw();
  const auto backdrop = SpriteIds(room->backdrop->gameObject());
  std::size_t firstBackdrop = list.items.size();
  for (std::size_t i = 0; i < list.items.size(); ++i)
    if (backdrop.count(list.items[i].sourceId)) firstBackdrop = std::min(firstBackdrop, i);
  ASSERT_LT(firstBackdrop, list.items.size()) << "the room's backdrop is not drawn";
  eng::GameObject* outdoor = eng::GameObject::Find("Background");
  ASSERT_NE(outdoor, nullptr);
  const auto sky = SpriteIds(outdoor);
  for (std::size_t i = firstBackdrop; i < list.items.size(); ++i)
    EXPECT_EQ(sky.count(list.items[i].sourceId), 0u) << "the outdoor background is drawn over the room's";

  PlaceFeet(player, 150.0f, 2.0f);
  Seconds(1.5);
  EXPECT_FALSE(room->HoldsView());
  EXPECT_LE(camera->ViewRect().x + camera->ViewRect().width, area.x + 1e-3f);
}

// A world-space label (the checkpoint's, shown once the player has passed it) is drawn where its
// object is in the world, on the world's layer.
TEST_F(LevelDrawing, ACheckpointsLabelIsDrawnAtItsPlaceInTheWorld) {
  world->GetOrAddSystem<eng::UISystem>();
  Load(0);
  eng::GameObject* checkpoint = eng::GameObject::Find("Checkpoint1");
  ASSERT_NE(checkpoint, nullptr);
  eng::Transform* labelAt = checkpoint->transform()->Find("Label");
  ASSERT_NE(labelAt, nullptr);
  eng::GameObject* label = labelAt->gameObject();
  const eng::Vec3 at = checkpoint->transform()->position();
  PlaceFeet(player, at.x - 1.5f, 2.0f);
  Seconds(0.3);
  eng::Input::Post({eng::InputEvent::Kind::ButtonDown, "MoveRight", {}, 0});
  Seconds(0.6);
  eng::Input::Post({eng::InputEvent::Kind::ButtonUp, "MoveRight", {}, 0});
  Seconds(1.5);
  ASSERT_TRUE(label->activeInHierarchy()) << "the label shows 1.1 s after the check-in";
  const eng::DrawList& list = Draw();
  const eng::DrawItem* text = nullptr;
  for (const eng::DrawItem& it : list.items)
    if (it.kind == eng::DrawKind::Text && it.text >= 0)
      for (const eng::DrawTextRun& run : list.texts[static_cast<std::size_t>(it.text)].runs)
        if (run.text.find("HALFWAY") != std::string::npos) text = &it;
  ASSERT_NE(text, nullptr) << "the checkpoint's label is not drawn";
  const eng::Vec2 expected = eng::Camera::main()->WorldToScreenPoint(label->transform()->position());
  const eng::Vec2 centre{text->position.x + (0.5f - text->pivot.x) * text->size.x,
                         text->position.y + (0.5f - text->pivot.y) * text->size.y};
  EXPECT_NEAR(centre.x, expected.x, 8.0f);
  EXPECT_NEAR(centre.y, expected.y, 8.0f);
  EXPECT_EQ(text->sortLayer, 0) << "drawn with the world, not over the HUD";
}

// The touch buttons never hide the player: at Level0's start point the button in front of it is
// drawn faint, and drawn whole again once the player has walked on.
TEST_F(LevelDrawing, TheButtonOverThePlayerAtTheStartIsDrawnFaint) {
  world->GetOrAddSystem<eng::UISystem>();
  Load(0);
  Seconds(0.5);
  InputSystem* input = InputSystem::Instance();
  ASSERT_NE(input, nullptr);
  auto* fade = TouchButtonsFade::Above(input->GetInputComponent(InputType::MoveLeft)->gameObject());
  ASSERT_NE(fade, nullptr);
  auto alpha = [&](InputType type) {
    auto* group = input->GetInputComponent(type)->GetComponent<eng::CanvasGroup>();
    return group ? group->alpha : 1.0f;
  };
  int faint = 0;
  for (InputType type : {InputType::MoveLeft, InputType::MoveRight, InputType::Jump, InputType::Shoot})
    faint += alpha(type) < 1.0f;
  EXPECT_EQ(faint, 1) << "one button stands in front of the player at the start";
  EXPECT_FLOAT_EQ(std::min(alpha(InputType::MoveLeft), alpha(InputType::MoveRight)), fade->overPlayerAlpha);
  PlaceFeet(player, 12.0f, 2.0f);
  Seconds(1.0);
  for (InputType type : {InputType::MoveLeft, InputType::MoveRight, InputType::Jump, InputType::Shoot})
    EXPECT_FLOAT_EQ(alpha(type), 1.0f) << InputTypeName(type);
}

}  // namespace
}  // namespace Testing
