// LeaderBoard and LeaderBoardItem: the level's board of rivals on the level info panel, around the
// player's best score of that level. Depends on GameDataHandler (the stored boards), engine/ui and the
// platform facts (internet reachability).
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LeaderBoardData.h"

namespace Tavro {

/// One row. Main thread only.
class LeaderBoardItem : public eng::Component {
 public:
  std::string KindName() const override { return "LeaderBoardItem"; }

  eng::Ref<eng::Image> avatar;
  eng::Ref<eng::Text> textRank;
  eng::Ref<eng::Text> textName;
  eng::Ref<eng::Text> textScore;
  /// The row's background, and the frame shown over it on the player's row.
  eng::Ref<eng::Image> bg;
  eng::Ref<eng::GameObject> highlight;
  FakePlayerData data;

  /// The avatar pictures Profile/0 .. Profile/11.
  static constexpr int kAvatarCount = 12;

  /// Avatar "Profile/{avatar}", rank, name and score; gold text when `changeBG`, brown otherwise. An
  /// avatar without a picture (a damaged stored board) is logged and shows Profile/0.
  void UpdateUI(const FakePlayerData& data, int rank, bool changeBG);

  static std::string AvatarOf(int avatar) { return "Profile/" + std::to_string(avatar); }
  int rank() const { return _rank; }
  bool highlighted() const { return _highlighted; }

 private:
  int _rank = 0;
  bool _highlighted = false;
};

/// The board. Main thread only.
class LeaderBoard : public eng::Component {
 public:
  std::string KindName() const override { return "LeaderBoard"; }

  /// The player's own row's name.
  static constexpr const char* kPlayerName = "Pim";

  eng::Ref<eng::GameObject> goScrollView;
  /// The rows, top to bottom.
  std::vector<eng::Ref<LeaderBoardItem>> leaderBoardItems;
  /// Shown instead of the list while the device reports no internet connection.
  eng::Ref<eng::GameObject> textLoading;

  /// Fills the rows for level index `level`. A board shorter than the rows leaves the rows past its
  /// end hidden; rivals are appended (and stored) only below a player placed inside the board.
  void UpdateUI(int level);
};

}  // namespace Tavro
