// A sprite renderer shows the current frame of the animator on its object or above it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;

namespace {
class SpriteAnimation : public RenderFixture {
 protected:
  Animator* Animated(const std::string& frames, Transform* parent = nullptr) {
    auto* go = GameObject::Create("Animated", parent);
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::Parse(
        R"({"layers": [{"states": [{"name": "Walk", "length": 1, "frames": )" + frames + "}]}]}", "walk.json"));
    return a;
  }
  // The source rectangle drawn for a renderer (x of the frame on the page), or -1.
  std::pair<std::string, int> Shown(const SpriteRenderer* s) {
    for (const DrawItem& it : Build().items)
      if (it.sourceId == s->GetInstanceID()) return {it.texture, it.srcX};
    return {"", -1};
  }
};
}  // namespace

TEST_F(SpriteAnimation, FramesFollowTheAnimatorInTheRenderersOwnAtlas) {
  // Bare frame names in the controller; the renderer's atlas (a skin variant) supplies the page.
  Animator* a = Animated(R"(["hero", "block"])");
  auto* s = Sprite("Body", "chars_skin2/panel", {0, 0, 0}, a->transform());
  auto* own = a->gameObject()->AddComponent<SpriteRenderer>();
  own->sprite = "chars/panel";
  a->Advance(0.1f);
  EXPECT_EQ(Shown(s), (std::pair<std::string, int>{"chars_skin2", 0}));  // first half: "hero"
  EXPECT_EQ(Shown(own), (std::pair<std::string, int>{"chars", 0}));      // next to the animator too
  a->Advance(0.5f);
  EXPECT_EQ(Shown(s), (std::pair<std::string, int>{"chars_skin2", 64}));  // second half: "block"
  s->followAnimator = false;
  EXPECT_EQ(Shown(s), (std::pair<std::string, int>{"chars_skin2", 128}));
  // A texture swap applies to the animated frame as well.
  own->material().SetTexture(Material::kBaseMap, "chars_skin2");
  EXPECT_EQ(Shown(own), (std::pair<std::string, int>{"chars_skin2", 64}));
}

TEST_F(SpriteAnimation, FrameNamesResolveByAtlasThenLeafAndUnknownOnesKeepTheSprite) {
  struct Case {
    const char* frames;
    const char* sprite;
    std::pair<std::string, int> shown;
  } cases[] = {
      {R"(["chars_skin2/block"])", "chars/hero", {"chars_skin2", 64}},  // an explicit atlas wins
      {R"(["Sprites/Player/block"])", "chars/hero", {"chars", 64}},     // unknown folder: leaf in own atlas
      {R"(["block"])", "", {"chars", 64}},                              // no own sprite: any atlas
      {R"(["nothing_here"])", "chars/hero", {"chars", 0}},              // unknown frame: own sprite
  };
  for (const Case& c : cases) {
    Animator* a = Animated(c.frames);
    auto* s = Sprite("Body", c.sprite, {0, 0, 0}, a->transform());
    a->Advance(0.1f);
    EXPECT_EQ(Shown(s), c.shown) << c.frames << " with " << c.sprite;
    Destroy(a->gameObject());
    world.Tick();
  }
}
