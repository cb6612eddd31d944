// The first scene's start-up: sheets on activation, then frame rate, switches, effect templates,
// the debug log off and the social SDK, once per process.
#include <fstream>
#include "tests/game/ui/UiTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/res/AssetError.h"
#include "engine/res/Resources.h"
#include "engine/res/TiledLevel.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameProgress.h"
#include "game/data/GameSaver.h"
#include "game/ui/GameInit.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/ui/feedback/ResourceFlyManager.h"
#include "services/social/SocialSdk.h"

namespace Testing {
using namespace Tavro;
namespace {

// Drives the first scene's start-up component and checks which steps happen on activation and
// which wait for the first frame. Sheets load as soon as the component is active; frame rate,
// switches, effect loading, the log and the social SDK follow on the first tick. The start-up runs
// once per process and keeps static state, so SetUp resets it together with the SDK and the loaded
// sheets. Later tests feed it missing and broken sheets, then load the real first scene.
class StartUp : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameInit::ResetForTests();
    Services::SocialSdk::Reset();
    Deserializer::Clear();
    eng::Debug::SetSink([this](eng::LogLevel, std::string_view text) { lines.emplace_back(text); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    eng::Debug::SetSink(nullptr);
    Deserializer::Clear();
    UiTest::TearDown();
  }
  std::vector<std::string> lines;
};

TEST_F(StartUp, RunsItsStepsInOrderBeforeTheFirstFrame) {
  eng::StoredSettings::SetInt(StoredKeys::kMusic, 0);
  eng::StoredSettings::SetInt(StoredKeys::kVibrate, 0);
  // EnableSFX also stores 0, so the store is set to 1 afterwards. Memory then says off and the
  // store on, and only a real read turns effects on.
  AudioHandler::EnableSFX(false);
  eng::StoredSettings::SetInt(StoredKeys::kSfx, 1);
  // A rate of 30 set beforehand shows that the start-up really replaces it.
  eng::Application::SetTargetFrameRate(30);

  auto* init = eng::GameObject::Create("Init")->AddComponent<GameInit>();
  EXPECT_TRUE(GameInit::SheetsLoaded());
  EXPECT_EQ(SkinSheet::GetDictionary().size(), 8u) << "sheets are filed on activation";
  EXPECT_TRUE(eng::Debug::IsEnabled()) << "nothing else before the first frame";
  EXPECT_FALSE(Services::SocialSdk::IsInitialized());

  Frames(1);
  EXPECT_EQ(init->targetFrameRate, -1);
  EXPECT_EQ(eng::Application::targetFrameRate(), eng::Application::platform().screenRefreshRate)
      << "-1 is the display's rate";
  EXPECT_FALSE(AudioHandler::IsMusicEnabled());
  EXPECT_TRUE(AudioHandler::IsSFXEnabled());
  EXPECT_FALSE(VibrationHandler::IsVibrationEnabled());
  EXPECT_FALSE(eng::Debug::IsEnabled());
  EXPECT_TRUE(Services::SocialSdk::IsInitialized());
  // The sink collects lines only while the log is on, so a social start before the log was
  // switched off would leave these texts here.
  for (const auto& l : lines) {
    EXPECT_EQ(l.find("Social SDK init complete"), std::string::npos) << "the log was off before the social start";
    EXPECT_EQ(l.find("On FB initialized"), std::string::npos);
  }
  // 14 ticks in all: the first runs the start-up, and the 13 templates then load one per tick.
  Frames(13);
  EXPECT_EQ(EffectSpawner::ReadyCount(), 13) << "the effect routine survives on its own holder";
}

TEST_F(StartUp, HappensOncePerProcessAndReportsABrokenSheet) {
  auto* first = eng::GameObject::Create("Init")->AddComponent<GameInit>();
  Frames(1);
  // The first start-up switched the log off. With it on again, a second run would show by
  // switching it off.
  eng::Debug::SetEnabled(true);
  eng::Destroy(first->gameObject());
  Frames(1);
  auto* second = eng::GameObject::Create("Init")->AddComponent<GameInit>();
  second->_set = "Sheets/Missing";
  Frames(1);
  EXPECT_EQ(SkinSheet::GetDictionary().size(), 8u);
  EXPECT_TRUE(eng::Debug::IsEnabled()) << "the second start-up does nothing";

  // Makes the next component count as the first again, with no sheets left from the earlier load.
  GameInit::ResetForTests();
  Deserializer::Clear();
  auto* broken = eng::GameObject::Create("Init");
  // Inactive until _set is changed, because activation is what loads the sheets.
  broken->SetActive(false);
  broken->AddComponent<GameInit>()->_set = "Sheets/Missing";
  broken->SetActive(true);
  EXPECT_TRUE(SkinSheet::GetDictionary().empty());
  bool reported = false;
  for (const auto& l : lines) reported |= l.find("Sheets/Missing") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(StartUp, ABrokenSheetFileStopsTheStartUpNamingFileRecordAndField) {
  const auto roots = dir / "res";
  std::filesystem::create_directories(roots / "Sheets");
  std::ofstream(roots / "Sheets" / "Broken.json")
      << R"({"Skin": [{"id": 0, "skinName": "Tavi"}, {"id": 1, "coinPrice": "free"}]})";
  // The temporary root supplies Broken.json, and the usual assets stay reachable through the
  // second root.
  eng::Resources::SetRoots({(roots).string(), TAVRO_SOURCE_DIR "/assets/resources"});
  EXPECT_NO_THROW(GameInit::ThrowIfStartUpFailed()) << "nothing failed yet";

  auto* init = eng::GameObject::Create("Init");
  init->SetActive(false);
  init->AddComponent<GameInit>()->_set = "Sheets/Broken";
  // Activation does not throw. The error is kept, and ThrowIfStartUpFailed raises it later.
  init->SetActive(true);
  // Record 0 is valid, yet nothing is filed: one bad record rejects the sheet.
  EXPECT_TRUE(SkinSheet::GetDictionary().empty());
  try {
    GameInit::ThrowIfStartUpFailed();
    FAIL() << "a broken sheet file must stop the start-up";
  } catch (const eng::AssetError& e) {
    EXPECT_NE(e.file().find("Broken.json"), std::string::npos) << e.what();
    // Records are counted from 0, so the second entry, whose coinPrice is text, is record 1.
    EXPECT_EQ(e.object(), "sheet 'Skin' record 1");
    EXPECT_EQ(e.field(), "coinPrice");
  }
  // The program's start-up runs this check once the first scene is loaded, where a broken prefab
  // stops it too.
  EXPECT_THROW(eng::Application::RunStartHooks(eng::StartStage::AfterSceneLoad), eng::AssetError);
}

TEST_F(StartUp, FirstSceneFileHoldsTheStartUpTheDataHandlerAndTheIconManager) {
  // Loaded progress is static. Forgetting it makes the handler start from this test's empty
  // directory, and the call at the end keeps it from later tests.
  GameProgress::ForgetLoaded();
  eng::TiledLevel::BuildSceneFile(TAVRO_SOURCE_DIR "/assets/scenes/Init.json");
  ASSERT_TRUE(GameInit::SheetsLoaded());
  Frames(3);
  ASSERT_NE(eng::FindObjectOfType<GameDataHandler>(), nullptr);
  GameDataHandler* data = GameDataHandler::Instance();
  EXPECT_TRUE(data->IsLoaded());
  EXPECT_EQ(data->TotalSkins(), 8);
  EXPECT_TRUE(data->IsSkinUnlocked(0));
  // With nothing saved, a new player starts with 100 coins and skin 0 unlocked.
  EXPECT_EQ(data->GetCoin(), 100);
  auto* fly = ResourceFlyManager::Instance();
  ASSERT_EQ(fly->Pairs.size(), 3u);
  for (const auto& pair : fly->Pairs) {
    ASSERT_NE(pair.FlyResource.get(), nullptr);
    EXPECT_FALSE(pair.FlyResource->gameObject()->activeSelf()) << "icon templates stay inactive";
  }
  // 3 + 12 = 15 ticks, more than the 13 templates need at one per tick.
  Frames(12);
  EXPECT_EQ(EffectSpawner::ReadyCount(), 13);
  GameProgress::ForgetLoaded();
}

}  // namespace
}  // namespace Testing
