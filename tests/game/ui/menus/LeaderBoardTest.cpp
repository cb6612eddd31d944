// The level board on the info panel: the player's place around its best score, boards shorter than
// the rows, rivals appended below the player and stored, and the offline label.
#include "engine/core/Application.h"
#include "game/ui/menus/LeaderBoard.h"
#include "game/ui/menus/LevelSelectorInfo.h"
#include "tests/game/ui/menus/MenusTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Fixture that stores a board and a best score for a level, opens the info panel on it and reads
// the rows back as text, so a whole board compares as a list of strings.
class Board : public MenuTest {
 protected:
  static constexpr int kLevel = 0;
  // Reachability is shared platform state that outlives a test. It is restored here so that the
  // offline test can't affect later ones, even if an assertion ends it early.
  void TearDown() override {
    eng::Application::platform().internetReachable = true;
    MenuTest::TearDown();
  }
  /// The info panel of level 0 with the stored board `scores` (best first) and the player's best.
  LeaderBoard* Show(const std::vector<int>& scores, int best, int level = kLevel) {
    // Rivals are named by their index, so with scores given best first Rival0 is the leader and a
    // name in a row tells which entry it came from.
    FakeBoardData board;
    for (std::size_t i = 0; i < scores.size(); ++i) board.datas.emplace_back("Rival" + std::to_string(i), scores[i]);
    data->SaveLevelLeaderBoard(board, level);
    data->progress().OpenLevel(level);
    data->SetPointAtLevel(level, best);
    LoadScene("Menu");
    auto* info = dynamic_cast<LevelSelectorInfo*>(PanelManager::Instance()->OpenPanel("LevelSelectorInfoPanel"));
    if (!info) return nullptr;
    // The board, the opened level and the best score are all stored by now, because this call
    // fills the rows from them.
    info->UpdateUI(0, level);
    return info->leaderBoard->GetComponent<LeaderBoard>();
  }
  /// Each row as "rank name score" (a highlighted one with a '*'), "-" for a hidden row.
  static std::vector<std::string> Rows(LeaderBoard* board) {
    std::vector<std::string> out;
    for (auto& item : board->leaderBoardItems) {
      // A hidden row still yields an entry, so the result is as long as the row list and a board
      // with one entry reads as one row and two dashes.
      if (!item->gameObject()->activeSelf()) {
        out.push_back("-");
        continue;
      }
      // For example "2 Pim 8900*" is the player in second place, highlighted.
      out.push_back(std::to_string(item->rank()) + " " + item->textName->text + " " + item->textScore->text +
                    (item->highlighted() ? "*" : ""));
    }
    return out;
  }
  // Entry i is top - i * step, so 45 entries from 9000 in steps of 100 end at 9000 - 44 * 100 =
  // 4600.
  static std::vector<int> Descending(int n, int top, int step) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(top - i * step);
    return v;
  }
};

TEST_F(Board, ThePlayersPlaceAroundItsBestScore) {
  struct Case {
    const char* what;
    std::vector<int> scores;
    int best;
    std::vector<std::string> rows;
  };
  const std::vector<int> board45 = Descending(45, 9000, 100);  // 9000 .. 4600
  // A best of 0 means never finished: the player gets no row and the top rivals show. A best of
  // 8900 ties with Rival1, so the player takes rank 2 and Rival1 moves to 3.
  const Case cases[] = {
      {"never finished", board45, 0, {"1 Rival0 9000", "2 Rival1 8900", "3 Rival2 8800"}},
      {"equal to a rival: above it", board45, 8900, {"1 Rival0 9000", "2 Pim 8900*", "3 Rival1 8900"}},
      {"above every rival", board45, 9500, {"1 Pim 9500*", "2 Rival0 9000", "3 Rival1 8900"}},
      {"no rivals, never finished", {}, 0, {"-", "-", "-"}},
      {"no rivals, a best score", {}, 700, {"1 Pim 700*", "-", "-"}},
      {"two rivals, never finished", {3000, 2000}, 0, {"1 Rival0 3000", "2 Rival1 2000", "-"}},
      {"two rivals, above both", {3000, 2000}, 3500, {"1 Pim 3500*", "2 Rival0 3000", "3 Rival1 2000"}},
  };
  int level = 0;  // a level of its own per case: a best score never goes down
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeaderBoard* board = Show(c.scores, c.best, level);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->leaderBoardItems.size(), 3u);
    EXPECT_EQ(Rows(board), c.rows);
    // The player's row exists only on screen; the stored board still holds just the rivals.
    EXPECT_EQ(data->GetLevelLeaderBoard(level).datas.size(), c.scores.size()) << "nothing appended";
    ++level;
  }
}

TEST_F(Board, BelowEveryRivalNewRivalsWithThePlayersScoreAreAppendedAndStored) {
  // 300 is below the last rival's 4600, so the player ranks 46th, and the row under it needs a
  // rival that the board doesn't have yet.
  LeaderBoard* board = Show(Descending(45, 9000, 100), 300);
  ASSERT_NE(board, nullptr);
  const std::vector<std::string> rows = Rows(board);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "45 Rival44 4600");
  EXPECT_EQ(rows[1], "46 Pim 300*");
  EXPECT_EQ(board->leaderBoardItems[2]->rank(), 47);
  EXPECT_EQ(board->leaderBoardItems[2]->textScore->text, "300");
  const FakeBoardData stored = data->GetLevelLeaderBoard(kLevel);
  // The 45 rivals plus the one made for rank 47. The player at rank 46 isn't stored, which is why
  // the count is one less than the last rank.
  ASSERT_EQ(stored.datas.size(), 46u);
  EXPECT_EQ(stored.datas.back().score, 300);
  EXPECT_LT(stored.datas.back().avatar, 10);
  // The rows' pictures and colours.
  EXPECT_EQ(board->leaderBoardItems[0]->avatar->sprite, "Profile/0");
  EXPECT_EQ(board->leaderBoardItems[1]->textName->color, eng::Color(1, 216 / 255.0f, 0, 1));
  EXPECT_EQ(board->leaderBoardItems[0]->textName->color, eng::Color(135 / 255.0f, 106 / 255.0f, 95 / 255.0f, 1));
}

TEST_F(Board, AnAvatarWithoutAPictureShowsTheFirstOne) {
  FakeBoardData board;
  board.datas.emplace_back("Odd", 3000);
  board.datas.back().avatar = 40;  // a damaged stored board
  board.datas.emplace_back("Even", 2000);
  board.datas.back().avatar = 7;
  // Stored directly instead of through Show, which leaves the avatars at their defaults.
  data->SaveLevelLeaderBoard(board, kLevel);
  LoadScene("Menu");
  auto* info = dynamic_cast<LevelSelectorInfo*>(PanelManager::Instance()->OpenPanel("LevelSelectorInfoPanel"));
  ASSERT_NE(info, nullptr);
  info->UpdateUI(0, kLevel);
  LeaderBoard* lb = info->leaderBoard->GetComponent<LeaderBoard>();
  EXPECT_EQ(lb->leaderBoardItems[0]->avatar->sprite, "Profile/0");
  EXPECT_EQ(lb->leaderBoardItems[1]->avatar->sprite, "Profile/7");
}

TEST_F(Board, OfflineTheListIsHiddenAndTheLabelShown) {
  // Set before Show, because the choice between list and label is made when the board updates.
  eng::Application::platform().internetReachable = false;
  LeaderBoard* board = Show({3000, 2000}, 0);
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->goScrollView->activeSelf());
  EXPECT_TRUE(board->textLoading->activeSelf());
  eng::Application::platform().internetReachable = true;
  // The second update, now with the network reachable, swaps the label for the list on the same
  // board.
  board->UpdateUI(kLevel);
  EXPECT_TRUE(board->goScrollView->activeSelf());
  EXPECT_FALSE(board->textLoading->activeSelf());
}

TEST_F(Board, ANewLevelGetsAGeneratedBoardOnce) {
  data->progress().OpenLevel(60);
  // No board was saved for level 60, so this first read has to produce one: 40 to 59 rivals.
  const FakeBoardData first = data->GetLevelLeaderBoard(60);
  ASSERT_GE(first.datas.size(), 40u);
  ASSERT_LT(first.datas.size(), 60u);
  for (std::size_t i = 0; i < first.datas.size(); ++i) {
    EXPECT_GE(first.datas[i].score, 4000);
    EXPECT_LE(first.datas[i].score, 8900);
    EXPECT_EQ(first.datas[i].score % 100, 0);
    // Equal neighbours are allowed. The guard on i keeps the unsigned index i - 1 from wrapping at
    // the first entry.
    if (i > 0) EXPECT_LE(first.datas[i].score, first.datas[i - 1].score);
  }
  // A second read must find the board of the first one; only the sizes are compared.
  EXPECT_EQ(data->GetLevelLeaderBoard(60).datas.size(), first.datas.size());
}

}  // namespace
}  // namespace Testing
