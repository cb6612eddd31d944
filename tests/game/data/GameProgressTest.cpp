// Saved progress: fresh installs, the carry-over from the earlier record, the level list rules,
// unreadable records and durability across a killed process.
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/store/StoredSettings.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameProgress.h"
#include "game/data/GameSaver.h"
#include "tests/game/data/DataTestSupport.h"

// Checks GameProgress and GameSaver through the raw texts they leave in eng::StoredSettings, not
// just through their getters. The usual path is to seed the store, construct a GameProgress,
// change it, save it and look at the stored keys, so seeding has to come before construction.
// Restart() marks the point after which progress must come back from storage alone. The last two
// tests are a pair: the second starts this same program again so that the first can save and kill
// itself, then reads what survived. That spawn needs the environment list declared here.
extern char** environ;

namespace Testing {
using namespace Tavro;
namespace {

using Progress = DataTest;

// The index is appended in plain decimal without padding, so tests can seed or inspect one level's
// entry without going through GameProgress.
std::string LevelKey(int i) { return std::string(StoredKeys::kLevelPrefix) + std::to_string(i); }

TEST_F(Progress, FreshInstallStartsWithHundredCoinsAndLevelZeroOpen) {
  GameProgress p;
  EXPECT_EQ(p.coin(), 100);
  EXPECT_EQ(p.fireball(), 0);
  EXPECT_EQ(p.mushroom(), 0);
  EXPECT_EQ(p.currentLevel(), 0);
  EXPECT_EQ(p.reachedLevel(), 0);
  EXPECT_EQ(p.levels().size(), 1u);
  EXPECT_GE(log->Count(StoredKeys::kOldProgress), 1) << "the missing record is written to the debug log";
  p.Save();
  EXPECT_EQ(eng::StoredSettings::GetString(StoredKeys::kResource),
            R"({"coin":100,"fireball":0,"mushroom":0,"currentLevel":0})");
  EXPECT_EQ(eng::StoredSettings::GetString(LevelKey(0)), R"({"point":0,"numberOfStarsGot":0})");
  // Save() must also commit the store; a version that only set the keys would leave unsaved
  // changes here.
  EXPECT_FALSE(eng::StoredSettings::HasUnsavedChanges());
}

TEST_F(Progress, OldRecordIsCarriedOverAndNeverWritten) {
  const std::string old =
      R"({"coin":321,"fireball":4,"mushroom":2,"currentLevel":2,"levels":[{"point":900,"numberOfStarsGot":3},{"point":50,"numberOfStarsGot":1},{"point":0,"numberOfStarsGot":0}]})";
  // Only the earlier record exists at this point, which is what makes the constructor fall back to
  // it.
  eng::StoredSettings::SetString(StoredKeys::kOldProgress, old);
  {
    GameProgress p;
    EXPECT_EQ(p.coin(), 321);
    EXPECT_EQ(p.fireball(), 4);
    EXPECT_EQ(p.mushroom(), 2);
    EXPECT_EQ(p.currentLevel(), 2);
    // The record holds three level entries, indices 0 to 2, so the furthest level reached is 2.
    EXPECT_EQ(p.reachedLevel(), 2);
    EXPECT_EQ(p.GetPointAtLevel(0), 900);
    p.SetCoin(10);
    p.Save();
  }
  // The text must match byte for byte even though the coins changed from 321 to 10 and were saved.
  EXPECT_EQ(eng::StoredSettings::GetString(StoredKeys::kOldProgress), old);
  // From now on the new keys are read, not the old record.
  Restart();
  GameProgress p;
  // 321 here would mean that the earlier record still wins over the new keys.
  EXPECT_EQ(p.coin(), 10);
  EXPECT_EQ(p.GetStarsAtLevel(1), 1);
  EXPECT_EQ(eng::StoredSettings::GetString(StoredKeys::kOldProgress), old);
}

TEST_F(Progress, UnreadableOldRecordGivesFreshProgressAndIsLogged) {
  eng::StoredSettings::SetString(StoredKeys::kOldProgress, "{broken");
  GameProgress p;
  EXPECT_EQ(p.coin(), 100);
  EXPECT_EQ(p.levels().size(), 1u);
  EXPECT_GE(log->Count("Cannot read 'prkey_highest_level'"), 2) << "both the currencies and the level list";
}

TEST_F(Progress, LevelListEndsAtTheFirstMissingKeyAndSaveRewritesOnlyThose) {
  // Key 5 is left out on purpose. Each entry stores its index plus one as points, so level 4 holds
  // 5 and level 6 holds 7, and a value read from the wrong entry shows up.
  for (int i : {0, 1, 2, 3, 4, 6})
    eng::StoredSettings::SetString(LevelKey(i), R"({"point":)" + std::to_string(i + 1) + "}");
  GameProgress p;
  ASSERT_EQ(p.levels().size(), 5u);
  EXPECT_EQ(p.reachedLevel(), 4);
  EXPECT_EQ(p.GetPointAtLevel(4), 5);
  // Level 6 has a stored entry worth 7, but it lies past the gap and so outside the list, where
  // the getter answers 0.
  EXPECT_EQ(p.GetPointAtLevel(6), 0);
  eng::StoredSettings::Save();
  p.SetPointAtLevel(0, 77);
  p.Save();
  // The seeded text had only the point key; the star count appears because a listed entry is
  // rewritten in full form. Entry 6 keeping its short form below shows that it was not rewritten.
  EXPECT_EQ(eng::StoredSettings::GetString(LevelKey(0)), R"({"point":77,"numberOfStarsGot":0})");
  EXPECT_EQ(eng::StoredSettings::GetString(LevelKey(6)), R"({"point":7})") << "an entry past the gap is left alone";
  EXPECT_FALSE(eng::StoredSettings::HasKey(LevelKey(5)));
}

TEST_F(Progress, SettersAndLevelOpeningFollowTheirGuards) {
  GameProgress p;
  // The list now has two entries, so index 2 is the first one out of range in the calls below.
  p.OpenLevel(1);
  p.SetPointAtLevel(1, 0);
  EXPECT_EQ(p.GetPointAtLevel(1), 0) << "0 points change nothing";
  p.SetPointAtLevel(1, 1);
  EXPECT_EQ(p.GetPointAtLevel(1), 1);
  // Out-of-range indices and negative stars are ignored. The size check further down also shows
  // that setters never grow the list; opening a level does that.
  p.SetPointAtLevel(2, 50);
  p.SetPointAtLevel(-1, 50);
  p.SetStarsAtLevel(2, 3);
  p.SetStarsAtLevel(1, -1);
  EXPECT_EQ(p.GetStarsAtLevel(1), 0);
  p.SetStarsAtLevel(1, 0);
  p.SetStarsAtLevel(0, 2);
  EXPECT_EQ(p.GetStarsAtLevel(0), 2);
  EXPECT_EQ(p.GetStarsAtLevel(-3), 0);
  EXPECT_EQ(p.levels().size(), 2u);

  // Opening level 5 fills every index up to it: 0 and 1 exist already, and 2, 3, 4 and 5 are
  // added.
  p.OpenLevel(5);
  EXPECT_EQ(p.levels().size(), 6u) << "two opened levels plus four";
  // A level already open or a negative index must neither shrink nor extend the list.
  p.OpenLevel(3);
  p.OpenLevel(-2);
  EXPECT_EQ(p.levels().size(), 6u);
  EXPECT_EQ(p.GetPointAtLevel(1), 1) << "opening keeps earlier entries";
}

TEST_F(Progress, NextLevelStopsAtTheLastLevel) {
  GameProgress p;
  // Starts one below the last index. The first NextLevel() reaches 79, which makes 80 entries
  // counting level 0, and the second has nowhere to go.
  p.SelectLevel(78);
  p.NextLevel();
  EXPECT_EQ(p.currentLevel(), 79);
  EXPECT_EQ(p.reachedLevel(), 79);
  p.NextLevel();
  EXPECT_EQ(p.currentLevel(), 79);
  EXPECT_EQ(p.levels().size(), 80u);
  p.SelectLevel(200);
  EXPECT_EQ(p.currentLevel(), 200) << "the progress front itself does not check";
}

TEST_F(Progress, UnreadableNewRecordsAreKeptUnderABackupKey) {
  // Valid JSON with the wrong type for coin, so the whole record counts as unreadable.
  eng::StoredSettings::SetString(StoredKeys::kResource, R"({"coin":"lots"})");
  eng::StoredSettings::SetString(LevelKey(0), R"({"point":40,"numberOfStarsGot":2})");
  eng::StoredSettings::SetString(LevelKey(1), "garbage");
  eng::StoredSettings::SetString(LevelKey(2), R"({"point":10})");
  // A decoy: if an unreadable new record fell back to the earlier one, coin would be 5 instead of
  // 100.
  eng::StoredSettings::SetString(StoredKeys::kOldProgress, R"({"coin":5})");
  GameProgress p;
  EXPECT_EQ(p.coin(), 100) << "the documented fresh record, not the old one";
  ASSERT_EQ(p.levels().size(), 3u) << "an unreadable entry does not cut the list";
  // The unreadable entry keeps its place with default values, so level 2 is not shifted down. Only
  // a missing key ends the list.
  EXPECT_EQ(p.GetPointAtLevel(1), 0);
  EXPECT_EQ(p.GetPointAtLevel(2), 10);
  EXPECT_EQ(eng::StoredSettings::GetString("prkey_highest_level_Resource_Unreadable"), R"({"coin":"lots"})");
  EXPECT_EQ(eng::StoredSettings::GetString("prkey_highest_level_Level1_Unreadable"), "garbage");
  EXPECT_EQ(log->Count("unreadable"), 2);
  // Saving puts the fresh record under the normal key, so from here on the backup key alone holds
  // the player's unreadable text.
  p.Save();
  Restart();
  EXPECT_EQ(eng::StoredSettings::GetString("prkey_highest_level_Resource_Unreadable"), R"({"coin":"lots"})");
  EXPECT_EQ(GameProgress{}.coin(), 100);
}

TEST_F(Progress, TutorialStepsAreStoredAsIdsEachFollowedByABar) {
  EXPECT_TRUE(GameSaver::GetTutorialSteps().empty());
  GameSaver::SetTutorialSteps({3, 0, 12});
  EXPECT_EQ(eng::StoredSettings::GetString(StoredKeys::kTutorial), "3|0|12|");
  // Splits into empty, 4, empty, x7 and 9. Empty pieces are dropped, x7 is dropped with a log
  // line, and the last id counts even without its closing bar.
  eng::StoredSettings::SetString(StoredKeys::kTutorial, "|4||x7|9");
  EXPECT_EQ(GameSaver::GetTutorialSteps(), (std::vector<int>{4, 9}));
  EXPECT_EQ(log->Count("skipping 'x7'"), 1);
}

TEST_F(Progress, BooleansAreOneOrZero) {
  EXPECT_TRUE(GameSaver::GetBoolean("k", true));
  EXPECT_FALSE(GameSaver::GetBoolean("k", false));
  GameSaver::SetBoolean("k", true);
  // The fallback of -1 tells a stored 1 apart from a key that was not written.
  EXPECT_EQ(eng::StoredSettings::GetInt("k", -1), 1);
  // A stored 2 reads as false although the default is true: the default applies only to a missing
  // key, and no number but 1 means true.
  eng::StoredSettings::SetInt("k", 2);
  EXPECT_FALSE(GameSaver::GetBoolean("k", true));
}

// Run only as the child of the test below: saves progress, then dies without any clean-up.
TEST(ProgressChild, SavesThenIsKilled) {
  // Without this variable the test skips itself, so an ordinary run of the whole suite is not
  // killed by it.
  const char* dir = std::getenv("TAVRO_PROGRESS_CHILD_DIR");
  if (!dir) GTEST_SKIP() << "runs only as the child process of KilledProcessKeepsSavedProgress";
  eng::Application::SetPersistentDataPath(dir);
  eng::StoredSettings::Open(std::string(dir) + "/settings.db");
  eng::World world(eng::WorldSettings{1.0 / 60.0});
  auto* handler = eng::GameObject::Create("Data")->AddComponent<GameDataHandler>();
  // Fresh progress has 100 coins, so 350 are saved. The 1000 added after the save exist only in
  // memory and must be lost.
  handler->IncreaseCoin(250, "test");
  handler->NextLevel();
  handler->SetStarsAtLevel(1, 3);
  handler->SaveGameProgress();
  handler->IncreaseCoin(1000, "not saved");
  // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write anything
  // late.
  std::raise(SIGKILL);
}

TEST_F(Progress, KilledProcessKeepsSavedProgress) {
  // The child opens its own store in the same directory, so the parent lets go of its store first.
  eng::StoredSettings::Close();
  // On Linux this link names the running executable, whatever path or working directory the tests
  // were started with.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self, "--gtest_filter=ProgressChild.SavesThenIsKilled"};
  std::vector<std::string> env = {"TAVRO_PROGRESS_CHILD_DIR=" + dataDir};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> argv, envp;
  // These pointers refer into the strings of args and env, so both vectors must be complete before
  // this and stay unchanged until the spawn. Each pointer array has to end in a null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child that skipped or failed its test would exit normally, and the checks below would then
  // prove nothing about a kill.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die, not exit";

  Restart();
  GameProgress p;
  EXPECT_EQ(p.coin(), 350);
  EXPECT_EQ(p.currentLevel(), 1);
  EXPECT_EQ(p.GetStarsAtLevel(1), 3);
}

}  // namespace
}  // namespace Testing
