// The boss health bar: the fill as a share of the full health and the label in hundreds after each
// hit, a full health of one, and a full health below one refused.
#include <stdexcept>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/BossHealthBar.h"
#include "tests/game/world/LevelTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

class BossHealthBarTest : public LevelTest {
 protected:
  BossHealthBar* Bar() {
    auto* go = eng::GameObject::Create("BossHealthBar");
    auto* bar = go->AddComponent<BossHealthBar>();
    bar->filter = eng::Ref<eng::Image>(eng::GameObject::Create("Fill", go->transform())->AddComponent<eng::Image>());
    bar->textHealth = eng::Ref<eng::Text>(eng::GameObject::Create("Text", go->transform())->AddComponent<eng::Text>());
    return bar;
  }
};

TEST_F(BossHealthBarTest, EachHitLowersTheFillByOneShareAndTheLabelByOneHundred) {
  BossHealthBar* bar = Bar();
  bar->Setup(10);
  EXPECT_FLOAT_EQ(bar->filter->fillAmount, 1.0f);
  EXPECT_EQ(bar->textHealth->text, "1000/1000");
  struct Case {
    int health;
    float fill;
    const char* text;
  } cases[] = {{9, 0.9f, "900/1000"}, {7, 0.7f, "700/1000"}, {1, 0.1f, "100/1000"}, {0, 0.0f, "0/1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    bar->UpdateUI(c.health);
    EXPECT_NEAR(bar->filter->fillAmount, c.fill, 1e-6f);
    EXPECT_EQ(bar->textHealth->text, c.text);
  }
}

TEST_F(BossHealthBarTest, AFullHealthOfOneFillsAndEmptiesAndBelowOneIsRefused) {
  BossHealthBar* bar = Bar();
  bar->Setup(1);
  EXPECT_FLOAT_EQ(bar->filter->fillAmount, 1.0f);
  EXPECT_EQ(bar->textHealth->text, "100/100");
  bar->UpdateUI(0);
  EXPECT_FLOAT_EQ(bar->filter->fillAmount, 0.0f);
  EXPECT_EQ(bar->textHealth->text, "0/100");
  for (int bad : {0, -3}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(bar->Setup(bad), std::invalid_argument);
    EXPECT_EQ(bar->FullHealth(), 1);  // the bar keeps what it had
  }
}

}  // namespace
}  // namespace Testing
