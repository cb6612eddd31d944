// The small screens: the settings switches stored and applied at once, the back key and the
// backdrop taps across stacked panels, the menu badges, the screen-ratio match and the frame-time
// label.
#include "engine/core/Input.h"
#include "engine/store/StoredSettings.h"
#include "game/data/GameSaver.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/menus/BoosterButton.h"
#include "game/ui/menus/ButtonsNotify.h"
#include "game/ui/menus/FPSDisplay.h"
#include "game/ui/menus/FortuneWheel.h"
#include "game/ui/menus/RatioChecker.h"
#include "game/ui/menus/SettingsPanel.h"
#include "game/ui/menus/TerminatePanel.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Tests load the menu scene, open panels by name through PanelManager and run a few frames after
// each step, so that opening, closing and key presses have taken effect before anything is
// checked.
class SmallScreens : public MenuTest {
 protected:
  void OpenMenu() { LoadScene("Menu", 4); }
  APanel* Open(const std::string& name) {
    APanel* panel = PanelManager::Instance()->OpenPanel(name);
    Frames(2);
    return panel;
  }
  void Back() {
    // Posting only queues the key. The panels react to it during the frames that follow, so a
    // check without them would come too early.
    eng::Input::Post(eng::InputEvent{eng::InputEvent::Kind::Key, "Escape"});
    Frames(2);
  }
  bool IsOpen(const std::string& name) const { return PanelManager::Instance()->IsPanelActive(name); }
  // Gives nullptr when the panel has no child named "Backdrop" or that child carries no
  // TerminatePanel, so callers assert on the result first.
  TerminatePanel* Backdrop(APanel* panel) {
    eng::Transform* t = panel->transform()->Find("Backdrop");
    return t ? t->gameObject()->GetComponent<TerminatePanel>() : nullptr;
  }
  void SetCoins(int coins) {
    data->DecreaseCoin(data->GetCoin(), "test");
    data->IncreaseCoin(coins, "test");
  }
};

TEST_F(SmallScreens, SettingsSwitchesAreStoredAndAppliedAtOnce) {
  OpenMenu();
  auto* settings = dynamic_cast<SettingsPanel*>(Open("PanelSettings"));
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->_toggleMusic->isOn());
  EXPECT_EQ(settings->_version->text, "VERSION: " + eng::Application::platform().version);
  AudioWrapper* audio = AudioWrapper::TryInstance();
  ASSERT_NE(audio, nullptr);
  struct Case {
    eng::Toggle* toggle;
    const char* key;
    bool (*flag)();
  };
  // Each row ties a toggle to the key it is stored under and to the static getter the game asks,
  // so a switch wired to the wrong setting fails under its own key.
  const Case cases[] = {
      {settings->_toggleMusic.get(), StoredKeys::kMusic, &AudioHandler::IsMusicEnabled},
      {settings->_toggleAudio.get(), StoredKeys::kSfx, &AudioHandler::IsSFXEnabled},
      {settings->_toggleVibration.get(), StoredKeys::kVibrate, &VibrationHandler::IsVibrationEnabled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(c.toggle, nullptr);
    c.toggle->SetIsOn(false);
    EXPECT_FALSE(c.flag());
    // The default passed here is the opposite of the expected value, so a key that was never
    // written reads true and fails. The check for music switched on again further down uses false
    // for the same reason.
    EXPECT_FALSE(GameSaver::GetBoolean(c.key, true));
  }
  EXPECT_FALSE(audio->_musicSource && audio->_musicSource->isPlaying());
  // Stored: a fresh process reads them back, and the reopened panel shows them.
  AudioHandler::InitSettings();
  // InitSettings reads the stored values again, which stands in for a restart without leaving the
  // process.
  VibrationHandler::InitSettings();
  EXPECT_FALSE(AudioHandler::IsMusicEnabled());
  EXPECT_FALSE(AudioHandler::IsSFXEnabled());
  EXPECT_FALSE(VibrationHandler::IsVibrationEnabled());
  settings->Close();
  // The pointer from the first opening is used again below, so the test relies on the panel being
  // the same object after it is closed and reopened.
  Open("PanelSettings");
  EXPECT_FALSE(settings->_toggleMusic->isOn());
  EXPECT_FALSE(settings->_toggleVibration->isOn());
  settings->_toggleMusic->SetIsOn(true);
  EXPECT_TRUE(AudioHandler::IsMusicEnabled());
  EXPECT_TRUE(GameSaver::GetBoolean(StoredKeys::kMusic, false));
  // The flags are static and outlive the test. Music is already on again through its toggle, so
  // sound and vibration are switched back here for whatever runs next.
  AudioHandler::EnableSFX(true);
  VibrationHandler::EnableVibration(true);
}

// The back key closes the owner of every active backdrop; a panel in the middle of a payment (a
// turning wheel, a prize not yet taken) refuses.
TEST_F(SmallScreens, TheBackKeyAcrossStackedScreens) {
  OpenMenu();
  struct Row {
    const char* what;
    std::function<void()> open;
    std::vector<std::string> stillOpen;
    std::vector<std::string> closed;
  };
  // The rows run in order on one menu and build on each other: the second leaves the wheel
  // turning, the third waits for its prize, and the fourth takes the prize so that the wheel can
  // close at last. Moving or removing one of these changes what the next row starts from.
  const Row table[] = {
      {"map + info + slide-in shop",
       [&] {
         Open("LevelSelectMapPanel");
         auto* info = Open("LevelSelectorInfoPanel");
         // The slide-in shop is looked up with inactive children included, since it is hidden
         // until it is opened.
         info->gameObject()->GetComponentInChildren<ItemExtensionShopPanel>(true)->Open();
       },
       {},
       {"LevelSelectMapPanel", "LevelSelectorInfoPanel"}},
      {"wheel mid-spin",
       [&] {
         SetCoins(100);
         auto* wheel = dynamic_cast<FortuneWheelPanel*>(Open("FortuneWheelPanel"));
         // A failed assert inside the lambda leaves only the lambda. The row still goes on to the
         // back key and its checks.
         ASSERT_TRUE(wheel->SpinByCoin());
         Frames(60);
       },
       {"FortuneWheelPanel"},
       {}},
      {"prize panel over the wheel",
       [&] {
         // The spin lasts a varying time, so the world ticks until the prize panel shows, for at
         // most 2400 frames or 40 s. If it never shows, the stillOpen check reports it by name.
         for (int i = 0; i < 40 * 60 && !IsOpen("FortuneWheelPrizePanel"); ++i) world->Tick();
       },
       {"FortuneWheelPanel", "FortuneWheelPrizePanel"},
       {}},
      {"wheel after the prize is taken",
       [&] {
         // Taking the prize is what frees the wheel: the same back key that it refused in the two
         // rows before now closes it.
         dynamic_cast<FortuneWheelPrizePanel*>(PanelManager::Instance()->GetPanel("FortuneWheelPrizePanel"))
             ->ClaimPrize();
         Frames(2);
       },
       {},
       {"FortuneWheelPanel"}},
      {"settings", [&] { Open("PanelSettings"); }, {}, {"PanelSettings"}},
      {"skins", [&] { Open("SkinCollectionPanel"); }, {}, {"SkinCollectionPanel"}},
      {"shop over the map",
       [&] {
         Open("LevelSelectMapPanel");
         Open("ShopPanel");
       },
       {},
       {"LevelSelectMapPanel", "ShopPanel"}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    row.open();
    // A single press per row, so a row with two names under closed also shows that one press
    // closes both panels.
    Back();
    for (const std::string& name : row.stillOpen) EXPECT_TRUE(IsOpen(name)) << name;
    for (const std::string& name : row.closed) EXPECT_FALSE(IsOpen(name)) << name;
  }
}

TEST_F(SmallScreens, ABackdropTapClosesItsPanelUnlessTouchBackIsOff) {
  OpenMenu();
  APanel* map = Open("LevelSelectMapPanel");
  APanel* shop = Open("ShopPanel");
  TerminatePanel* shopBackdrop = Backdrop(shop);
  TerminatePanel* mapBackdrop = Backdrop(map);
  ASSERT_NE(shopBackdrop, nullptr);
  ASSERT_NE(mapBackdrop, nullptr);
  EXPECT_FALSE(mapBackdrop->allowTouchBack);  // the map fills the screen: a stray tap must not close it
  // The handler is called directly with empty event data, so the result depends on allowTouchBack
  // alone and not on where the tap lands.
  shopBackdrop->OnPointerDown({});
  EXPECT_FALSE(IsOpen("ShopPanel"));
  mapBackdrop->OnPointerDown({});
  EXPECT_TRUE(IsOpen("LevelSelectMapPanel"));
  Back();  // but it still answers the back key
  EXPECT_FALSE(IsOpen("LevelSelectMapPanel"));
}

TEST_F(SmallScreens, BadgesFollowCoinsSkinsAndTheGiftTrack) {
  OpenMenu();
  auto* badges = eng::FindObjectOfType<ButtonsNotify>();
  ASSERT_NE(badges, nullptr);
  struct Case {
    int coins;
    bool spin;
  };
  // The limit is strict: exactly 100 coins leave the spin badge off and 101 light it.
  for (Case c : {Case{100, false}, Case{101, true}}) {
    SetCoins(c.coins);
    // The badges are refreshed by hand after each change, so the checks need not wait for the
    // component's own timing.
    badges->UpdateBadges();
    EXPECT_EQ(badges->spinNotify->activeSelf(), c.spin) << c.coins;
  }
  const ShopSheet& shop = ShopSheet::Get(0);
  // The shop badge is strict as well. Coins equal to the power-up price leave it off, although
  // that sum is enough to buy the pack, and one coin more lights it.
  SetCoins(shop.powerUpCoinPrice);
  badges->UpdateBadges();
  EXPECT_FALSE(badges->shopNotify->activeSelf());
  SetCoins(shop.powerUpCoinPrice + 1);
  badges->UpdateBadges();
  EXPECT_TRUE(badges->shopNotify->activeSelf());
  // The cheapest skin for sale, then none once every priced skin is owned (star skins are not sold).
  const int cheapest = ButtonsNotify::GetCheapestSkinPrice();
  // kNoSkinPrice is the answer when nothing is left for sale. A real price has to be below it, or
  // the two cases could not be told apart.
  ASSERT_LT(cheapest, ButtonsNotify::kNoSkinPrice);
  SetCoins(cheapest + 1);
  badges->UpdateBadges();
  EXPECT_TRUE(badges->skinNotify->activeSelf());
  // Skins with an ad count are the ones that also have a coin price, so owning all of them empties
  // the sale.
  for (const auto& [id, row] : SkinSheet::GetDictionary())
    if (row.numberOfAdsToUnlock > 0) data->UnlockSkin(id);
  EXPECT_EQ(ButtonsNotify::GetCheapestSkinPrice(), ButtonsNotify::kNoSkinPrice);
  // Even a million coins must not light the badge once there is no skin left to buy.
  SetCoins(1000000);
  badges->UpdateBadges();
  EXPECT_FALSE(badges->skinNotify->activeSelf());
  EXPECT_TRUE(badges->giftNotify->activeSelf());  // a new track
  // Three steps along the track are enough to put the gift badge out.
  for (int i = 0; i < 3; ++i) data->SetNextGiftIndex();
  badges->UpdateBadges();
  EXPECT_FALSE(badges->giftNotify->activeSelf());
}

TEST_F(SmallScreens, TheRatioMatchAndTheFrameTimeLabel) {
  struct Case {
    int w, h;
    float match;
  };
  eng::PlatformFacts& facts = eng::Application::platform();
  // facts is a reference to the shared platform data, so a copy is kept and put back after the
  // loop. Otherwise later tests would run with the last row's 1920x1080 screen.
  const eng::PlatformFacts saved = facts;
  // Width divided by height decides. 1000x2000 gives 0.5 and 840x2000 gives 0.42, and both match
  // the width with 0. 1080x1920 gives about 0.56 and 800x2000 gives 0.4, one on each side of that
  // band, and both match the height with 1, as does the landscape screen.
  for (Case c : {Case{1080, 1920, 1.0f}, Case{1000, 2000, 0.0f}, Case{840, 2000, 0.0f}, Case{800, 2000, 1.0f},
                 Case{1920, 1080, 1.0f}}) {
    facts.screenWidth = c.w;
    facts.screenHeight = c.h;
    auto* go = eng::GameObject::Create("UI");
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    // Starts at a value no row expects, so a checker that leaves the scaler alone fails in every
    // row.
    scaler->matchWidthOrHeight = 0.5f;
    // No frame runs before the check, so the match has to be set while the component is being
    // added.
    go->AddComponent<RatioChecker>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
  }
  facts = saved;
  // A frame time of zero has no rate to show, so the label stays empty instead of dividing by
  // zero.
  EXPECT_EQ(FPSDisplay::Format(0.0f), "");
  // One sixtieth of a second is 16.67 ms, which rounds to 16.7.
  EXPECT_EQ(FPSDisplay::Format(1.0f / 60.0f), "16.7 ms (60 fps)");
  FPSDisplay* fps = FPSDisplay::Show();
  ASSERT_EQ(FPSDisplay::Show(), fps);  // once
  Frames(120);
  ASSERT_NE(fps->label(), nullptr);
  EXPECT_NEAR(fps->deltaTime, 1.0f / 60.0f, 1e-4f);
  EXPECT_EQ(fps->label()->text, "16.7 ms (60 fps)");
}

}  // namespace
}  // namespace Testing
