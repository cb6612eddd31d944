// Flying icons: Bezier formulas, spread start delays, landing on a moving counter, the pulse, and
// floating texts.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/feedback/FloatingText.h"
#include "game/ui/feedback/FlyResource.h"
#include "game/ui/feedback/ResourceFlyManager.h"
#include "tests/game/ui/UiTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Checks flying icons, the counter they land on and rising texts by ticking a world at 1/60 s and
// reading positions, enabled flags and active states. The curve formulas are first tested alone on
// fixed points. The flight tests then follow icons through delay, movement and landing, with the
// counter moving in one of them. Vectors are compared per axis with a tolerance, since the float
// results are not exact.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Bezier, FormulasMatchTheirDefinitions) {
  // p2 has z 4, so that the third axis is tested too.
  const eng::Vec3 p0{0, 0, 0}, p1{10, 20, 0}, p2{30, 0, 4};
  struct Case {
    float t;
    eng::Vec3 quadratic;
    eng::Vec3 linear;
  };
  // At t 0.5 the quadratic weights are 0.25, 0.5 and 0.25, so x is 0.5 * 10 + 0.25 * 30 = 12.5. At
  // t 0.25 they are 0.5625, 0.375 and 0.0625, so x is 3.75 + 1.875 = 5.625.
  const Case cases[] = {
      {0.0f, p0, p0},
      {1.0f, p2, p1},
      {0.5f, {12.5f, 10.0f, 1.0f}, {5, 10, 0}},
      {0.25f, {5.625f, 7.5f, 0.25f}, {2.5f, 5, 0}},
  };
  for (const auto& c : cases) {
    ExpectNear(FlyResource::QuadraticBezier(p0, p1, p2, c.t), c.quadratic);
    ExpectNear(FlyResource::LinearBezier(p0, p1, c.t), c.linear);
  }
}

// Builds a manager with one pair: a coin icon template and the counter it flies to.
class Flights : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    manager = eng::GameObject::Create("Fly")->AddComponent<ResourceFlyManager>();
    counter = eng::GameObject::Create("CoinCounter")->AddComponent<eng::Image>();
    counter->transform()->SetPosition({800, 600, 0});
    auto* icon = eng::GameObject::Create("CoinIcon", manager->transform());
    // The template stays inactive, as it is only a pattern for the icons that fly.
    icon->SetActive(false);
    icon->AddComponent<eng::Image>();
    auto* fly = icon->AddComponent<FlyResource>();
    fly->targetEndScale = {1.5f, 1.5f, 1.5f};
    manager->Pairs.push_back({fly, counter});
  }
  // Keeps the order FindObjectsOfType returns. The spread test matches icon i with a delay of 0.2
  // * i, so that order must be the spawn order.
  std::vector<FlyResource*> Flying() const {
    std::vector<FlyResource*> out;
    for (auto* f : eng::FindObjectsOfType<FlyResource>())
      if (f->IsMoving()) out.push_back(f);
    return out;
  }
  ResourceFlyManager* manager = nullptr;
  eng::Image* counter = nullptr;
};

TEST_F(Flights, IconsStartSpreadOverOneSecondAndLandOneSecondAfterTheirStart) {
  manager->SpawnResource(ResourceFlyManager::kCoin, 0, {100, 100, 0});
  EXPECT_TRUE(Flying().empty());
  manager->SpawnResource(ResourceFlyManager::kCoin, 5, {100, 100, 0});
  auto icons = Flying();
  ASSERT_EQ(icons.size(), 5u);
  // -1 means not seen yet, so only the first frame of each change is recorded.
  std::vector<double> shown(5, -1), landed(5, -1);
  const double start = eng::Time::time();
  // 150 frames are 2.5 s, enough for the last icon, which starts at 0.8 s and lands at 1.8 s.
  for (int frame = 0; frame < 150; ++frame) {
    world->Tick();
    for (int i = 0; i < 5; ++i) {
      if (shown[i] < 0 && icons[i]->image->enabled()) shown[i] = eng::Time::time() - start;
      if (landed[i] < 0 && !icons[i]->gameObject()->activeSelf()) landed[i] = eng::Time::time() - start;
    }
  }
  for (int i = 0; i < 5; ++i) {
    // Five icons spread over one second start 1 / 5 = 0.2 s apart. The tolerances allow two to
    // three frames of 1/60 s.
    const double delay = 0.2 * i;
    EXPECT_NEAR(shown[i], delay, 0.04) << "icon " << i;
    EXPECT_NEAR(landed[i], delay + 1.0, 0.05) << "icon " << i;
  }
}

TEST_F(Flights, AnIconLandsOnACounterThatMovesDuringTheFlightAndThePulsePlays) {
  auto* icon = eng::GameObject::Create("Icon");
  icon->AddComponent<eng::Image>();
  auto* fly = icon->AddComponent<FlyResource>();
  fly->targetEndScale = {1.5f, 1.5f, 1.5f};
  fly->StartMoveToTarget({0, 0, 0}, counter, 0.0f);
  const eng::Vec3 p1 = fly->controlPoint();
  EXPECT_LE(std::abs(p1.x), 500.0f);
  EXPECT_LE(std::abs(p1.y), 500.0f);
  EXPECT_FALSE(fly->image->enabled()) << "hidden until its delay ends";
  eng::Vec3 last{};
  // 40 frames are about 0.67 s of a one-second flight, so the icon is still on its way when the
  // counter stops at 800 - 5 * 39 = 605.
  for (int frame = 0; frame < 40; ++frame) {
    world->Tick();
    counter->transform()->SetPosition({800.0f - 5.0f * frame, 600, 0});
  }
  ASSERT_TRUE(fly->IsMoving());
  // The icon may be taken away in the frame it lands: follow it through weak references.
  eng::Ref<FlyResource> flyRef = fly;
  eng::Ref<eng::GameObject> iconRef = icon;
  for (int frame = 0; frame < 40 && flyRef && flyRef->IsMoving(); ++frame) {
    // Read both before and after the tick, so a position remains even if the icon is destroyed in
    // that tick.
    last = iconRef->transform()->position();
    world->Tick();
    if (iconRef) last = iconRef->transform()->position();
  }
  EXPECT_FALSE(flyRef && flyRef->IsMoving());
  // The counter is now at x 605, so an icon that kept its first target of 800 would fail here.
  ExpectNear(last, counter->transform()->position(), 0.01f);
  Frames(3);
  EXPECT_GT(counter->transform()->localScale().x, 1.05f) << "the counter pulses up";
  // 23 frames after the landing loop the pulse must be over and the scale back at exactly one, or
  // repeated landings would leave the counter enlarged.
  Frames(20);
  ExpectNear(counter->transform()->localScale(), {1, 1, 1});
}

TEST_F(Flights, FloatingTextRisesAboveTheWorldPointAndReturnsToThePool) {
  auto* cam = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
  auto* overlay = eng::GameObject::Create("Overlay")->AddComponent<FloatingText>();
  auto* label = eng::GameObject::Create("Label", overlay->transform());
  label->AddComponent<eng::RectTransform>();
  label->AddComponent<eng::Text>();
  label->SetActive(false);
  overlay->textTemplate = label->GetComponent<eng::Text>();
  overlay->cam = cam;
  eng::GameObject* copy = overlay->Spawn("+100", {1, 2, 0}, 0.75f, 0.5f);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<eng::Text>()->text, "+100");
  auto* rect = copy->GetComponent<eng::RectTransform>();
  const eng::Vec2 start = rect->anchoredPosition();
  Frames(15);
  EXPECT_GT(rect->anchoredPosition().y, start.y + 20) << "moving up";
  Frames(25);
  // 40 frames, about 0.67 s, have passed. The copy is only deactivated, so its rect can still be
  // read for the full rise of 100.
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_NEAR(rect->anchoredPosition().y, start.y + 100, 0.5f);
}

}  // namespace
}  // namespace Testing
