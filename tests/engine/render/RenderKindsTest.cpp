// Rendering components set from asset files: fields, material looks, the rig's bounds, effect paths
// and the errors for bad values; clones keep what the asset set.
#include <gtest/gtest.h>

#include "engine/render/CameraRig.h"
#include "engine/render/MaterialLooks.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderKinds.h"
#include "engine/res/AssetError.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;

namespace {
// Loads rendering components from JSON prefabs and checks them at three stages: the fields after
// Instantiate, the items in the draw list, and the fields again on a clone. A second test feeds in
// bad values and reads the error text. SetUp registers the component kinds and a GLOW look on top
// of the base fixture, because prefabs name both by string. TearDown undoes the looks first and
// then lets the base fixture clear the atlases.
class RenderKinds : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    RegisterRenderKinds();
    // The prefab's "GLOW" keyword has an effect only through this entry: Glow() returning non-null
    // and the hero's second draw item both depend on it.
    MaterialLooks::Register("GLOW", KeywordLook{GlowLook{1.1f, 0.1f, 12.0, 1.5, 0.5f, 0.3f}});
  }
  void TearDown() override {
    // Looks are held statically, so without this they would carry over into whichever test runs
    // next in the process.
    MaterialLooks::Clear();
    RenderFixture::TearDown();
  }
};
}  // namespace

// One prefab covers three component kinds and a child object, so field parsing, reference
// resolution and drawing are checked on the same instance.
TEST_F(RenderKinds, PrefabFieldsReachTheComponentsAndTheDrawList) {
  auto prefab = Prefab::Parse(R"({"name": "Hero", "position": [1, 0, 0], "components": [
      {"kind": "SpriteRenderer", "fields": {"sprite": "chars/hero", "flipX": true, "color": "#FF000080",
        "sortingOrder": 7, "_BaseColor": [1, 1, 1, 0.5], "_BaseMap": "chars_skin2", "keywords": ["GLOW"]}},
      {"kind": "ParticleSystem", "fields": {"effect": "FX/BigSplash", "playOnEnable": false}},
      {"kind": "CameraRig", "fields": {"follow": "", "offset": [0, 2], "damping": [0, 0], "useBounds": true,
        "bounds": [0, 0, 40, 12], "priority": 3}}],
    "children": [{"name": "Panel", "components": [{"kind": "SpriteRenderer",
        "fields": {"sprite": "chars/panel", "drawMode": "Sliced", "size": [3, 1], "followAnimator": false}}]}]})",
                              "Prefabs/Hero.json");
  GameObject* hero = Instantiate(prefab);
  auto* s = hero->GetComponent<SpriteRenderer>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->sortingOrder, 7);
  EXPECT_NE(s->Glow(), nullptr);
  EXPECT_EQ(s->TextureOverride(), "chars_skin2");
  EXPECT_NEAR(s->FinalColor().a, 0.25f, 1e-3f);  // colour alpha 0.5 x _BaseColor alpha 0.5
  auto* fx = hero->GetComponent<ParticleSystem>();
  // A non-null definition shows that the effect path was resolved while the object was built,
  // although playOnEnable is false and nothing has started the effect.
  ASSERT_NE(fx->definition(), nullptr);
  EXPECT_GT(fx->duration(), 0.0f);
  EXPECT_FALSE(fx->playOnEnable);
  auto* rig = hero->GetComponent<CameraRig>();
  EXPECT_EQ(rig->follow.get(), hero->transform());
  EXPECT_EQ(rig->bounds, (Rect{0, 0, 40, 12}));
  EXPECT_TRUE(rig->useBounds);
  EXPECT_EQ(rig->priority, 3);
  auto* panel = hero->transform()->Find("Panel")->gameObject()->GetComponent<SpriteRenderer>();
  EXPECT_EQ(panel->drawMode, SpriteDrawMode::Sliced);
  EXPECT_FALSE(panel->followAnimator);
  EXPECT_EQ(panel->sharedMaterial, nullptr);  // material fields left out: no material made

  // Build runs the render system directly, so the list can be read without ticking the world
  // first.
  const DrawList& list = Build();
  int heroItems = 0, panelItems = 0;
  for (const DrawItem& it : list.items) {
    // Items are matched by the renderer's instance id because one renderer can yield several
    // items: two for the hero, nine for the panel.
    if (it.sourceId == s->GetInstanceID()) {
      ++heroItems;
      EXPECT_EQ(it.texture, "chars_skin2");  // the texture swap
    }
    panelItems += it.sourceId == panel->GetInstanceID();
  }
  EXPECT_EQ(heroItems, 2);   // the sprite and its glow
  EXPECT_EQ(panelItems, 9);  // nine slices

  // A clone copies what the asset set, with references into the copy remapped.
  GameObject* copy = Instantiate(hero);
  auto* s2 = copy->GetComponent<SpriteRenderer>();
  EXPECT_NE(s2->Glow(), nullptr);
  EXPECT_EQ(s2->TextureOverride(), "chars_skin2");
  // The clone has the same glow and texture override but a material object of its own, whereas the
  // effect definition checked below is the same one for both.
  EXPECT_NE(s2->sharedMaterial, s->sharedMaterial);
  EXPECT_EQ(copy->GetComponent<CameraRig>()->follow.get(), copy->transform());
  EXPECT_EQ(copy->GetComponent<CameraRig>()->bounds, rig->bounds);
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->definition(), fx->definition());
}

// Each message must hold the asset's path and a fragment that helps to correct the value, such as
// the allowed names, the expected shape or the resource path that was not found.
TEST_F(RenderKinds, BadValuesNameTheFieldAndWhatWasExpected) {
  struct Case {
    const char* kind;
    const char* fields;
    const char* expect;
  } cases[] = {
      {"SpriteRenderer", R"({"drawMode": "Stretched"})", "Simple, Tiled, Sliced"},
      {"SpriteRenderer", R"({"keywords": "GLOW"})", "a list of"},
      {"CameraRig", R"({"bounds": [0, 0, 10]})", "[x, y, width, height]"},
      {"CameraRig", R"({"bounds": {"x": 0, "y": 0, "w": 4, "h": 4}})", "[x, y, width, height]"},
      {"CameraRig", R"({"bounds": [0, 0, -1, 4]})", ">= 0"},
      {"Camera", R"({"orthographicSize": "big"})", "orthographicSize"},
      {"ParticleSystem", R"({"definitionPath": "FX/NoSuchEffect"})",
       "no particle effect at resource path 'FX/NoSuchEffect'"},
  };
  for (const Case& c : cases) {
    // Wraps the case in a one-component prefab. The first case becomes {"name": "X", "components":
    // [{"kind": "SpriteRenderer", "fields": {"drawMode": "Stretched"}}]}.
    std::string text =
        std::string(R"({"name": "X", "components": [{"kind": ")") + c.kind + R"(", "fields": )" + c.fields + "}]}";
    try {
      // Shapes are checked at parse time; resource lookups when the object is built.
      auto prefab = Prefab::Parse(text, "Prefabs/X.json");
      Instantiate(prefab);
      // ADD_FAILURE records the failure without returning, so the remaining cases still run.
      ADD_FAILURE() << c.fields << " was accepted";
    } catch (const AssetError& e) {
      // Only AssetError is caught; an exception of another type would leave the loop and fail the
      // whole test.
      std::string msg = e.what();
      EXPECT_NE(msg.find("Prefabs/X.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.expect), std::string::npos) << c.fields << " -> " << msg;
    }
  }
}
