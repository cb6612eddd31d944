// The level leaderboard.
#include "game/ui/menus/LeaderBoard.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/data/GameDataHandler.h"

namespace Tavro {

namespace {
// Fills a fixed set of rows with rivals from the stored board and the player's best score for the
// level. The score decides the layout: rivals only, player first, or player second under the
// nearest better rival. Rivals created to fill the lower rows are saved back with the board.
const eng::Color kGold(255 / 255.0f, 216 / 255.0f, 0, 1);
const eng::Color kBrown(135 / 255.0f, 106 / 255.0f, 95 / 255.0f, 1);
}  // namespace

void LeaderBoardItem::UpdateUI(const FakePlayerData& entry, int rank, bool changeBG) {
  data = entry;
  _rank = rank;
  _highlighted = changeBG;
  gameObject()->SetActive(true);
  int picture = entry.avatar;
  if (picture < 0 || picture >= kAvatarCount) {
    eng::Debug::LogWarning("LeaderBoard: the entry '" + entry.name + "' has avatar " + std::to_string(picture) +
                           ", which has no picture (expected 0.." + std::to_string(kAvatarCount - 1) +
                           "); Profile/0 is shown");
    picture = 0;
  }
  if (avatar) avatar->sprite = AvatarOf(picture);
  if (textRank) {
    textRank->SetText(std::to_string(rank));
    textRank->color = changeBG ? kGold : kBrown;
  }
  if (textName) {
    textName->SetText(entry.name);
    textName->color = changeBG ? kGold : kBrown;
  }
  if (textScore) {
    textScore->SetText(std::to_string(entry.score));
    textScore->color = changeBG ? kGold : kBrown;
  }
  if (highlight) highlight->SetActive(changeBG);
}

void LeaderBoard::UpdateUI(int level) {
  GameDataHandler* handler = GameDataHandler::Instance();
  if (!handler) return;
  // Being offline only swaps the list for the loading note; the rows are still filled below.
  const bool online = eng::Application::platform().internetReachable;
  if (goScrollView) goScrollView->SetActive(online);
  if (textLoading) textLoading->SetActive(!online);

  FakeBoardData board = handler->GetLevelLeaderBoard(level);
  std::vector<FakePlayerData>& list = board.datas;
  const int rows = static_cast<int>(leaderBoardItems.size());
  const int s = handler->GetPointAtLevel(level);
  auto show = [&](int row, int at, int rank) {
    LeaderBoardItem* item = leaderBoardItems[static_cast<std::size_t>(row)].get();
    if (!item) return;
    if (at < 0 || at >= static_cast<int>(list.size())) {
      item->gameObject()->SetActive(false);  // the board has no entry for this row
      return;
    }
    item->UpdateUI(list[static_cast<std::size_t>(at)], rank, false);
  };
  auto showPlayer = [&](int row, int rank) {
    if (LeaderBoardItem* item = leaderBoardItems[static_cast<std::size_t>(row)].get())
      item->UpdateUI(FakePlayerData(kPlayerName, s), rank, true);
  };

  // Without a score the player has no row: the board shows from rank 1.
  if (s <= 0) {
    for (int i = 0; i < rows; ++i) show(i, i, i + 1);
    return;
  }
  // Counts the rivals ahead, which relies on the list running from high to low. On a tie the
  // player is placed above the rival.
  int a = 0;
  while (a < static_cast<int>(list.size()) && list[static_cast<std::size_t>(a)].score > s) ++a;
  if (a == 0) {
    if (rows > 0) showPlayer(0, 1);
    for (int i = 1; i < rows; ++i) show(i, i - 1, i + 1);
    return;
  }
  // With rivals at 900, 700 and 400 and a score of 500, a is 2: row 0 shows 700 at rank 2, the
  // player is rank 3, and row 2 shows 400 at rank 4.
  bool appended = false;
  if (rows > 0) show(0, a - 1, a);
  if (rows > 1) showPlayer(1, a + 1);
  for (int i = 2; i < rows; ++i) {
    // The player is not in the list, so index and rank differ by two. The index grows by one per
    // row, so a single append always covers the gap.
    const int at = a + i - 2;
    if (at >= static_cast<int>(list.size())) {
      list.emplace_back(level, s);
      appended = true;
    }
    show(i, at, a + i);
  }
  if (appended) handler->SaveLevelLeaderBoard(board, level);
}

}  // namespace Tavro
