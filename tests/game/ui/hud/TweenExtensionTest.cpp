// The count-up label tween.
#include "game/ui/TweenExtension.h"

#include "tests/game/ui/hud/HudTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Each test runs the tween on a bare label and reads its text at the start, on the way and at the
// end.
class CountUp : public HudTest {
 protected:
  eng::Text* label = nullptr;
  void SetUp() override {
    HudTest::SetUp();
    label = eng::GameObject::Create("Label")->AddComponent<eng::Text>();
  }
};

TEST_F(CountUp, StartsAtTheFirstValueAndEndsAtTheLastWithTheExtension) {
  TweenExtension::DOTextInt(label, 10, 40, 0.3f, " pts");
  EXPECT_EQ(label->text, "10 pts");
  Frames(3);
  // stoi reads the leading digits and stops at the suffix, so the text can be compared as a
  // number.
  const int mid = std::stoi(label->text);
  EXPECT_GT(mid, 10);
  EXPECT_LT(mid, 40);
  Frames(20);
  EXPECT_EQ(label->text, "40 pts");
}

TEST_F(CountUp, UsesTheConvertorAndStopsWithItsLabel) {
  TweenExtension::DOTextInt(label, 0, 7, 0.3f, [](int v) { return "x" + std::to_string(v); });
  EXPECT_EQ(label->text, "x0");
  Frames(30);
  EXPECT_EQ(label->text, "x7");
  TweenExtension::DOTextInt(label, 0, 100, 1.0f, "");
  // The label goes while its one-second tween is still running, so later frames must not touch it.
  eng::Destroy(label->gameObject());
  Frames(70);  // the tween ends quietly with its target gone
  EXPECT_FALSE(TweenExtension::DOTextInt(nullptr, 0, 1, 1, "").IsActive());
}

}  // namespace
}  // namespace Testing
