// GameSaver: the typed access to the stored settings that the game uses, and the list of every key
// the game itself reads or writes. Depends on engine/store.
#pragma once

#include <string>
#include <vector>

namespace Tavro {

/// Every stored-settings key of the game (docs/game-data.md describes each value).
namespace StoredKeys {
inline constexpr const char* kResource = "prkey_highest_level_Resource";
/// Followed by the decimal level index.
inline constexpr const char* kLevelPrefix = "prkey_highest_level_Level";
/// The earlier single-record form; read, never written or deleted.
inline constexpr const char* kOldProgress = "prkey_highest_level";
inline constexpr const char* kSkinCollection = "prkey_skin_collection";
inline constexpr const char* kGift = "prkey_gift";
/// Followed by the decimal level index.
inline constexpr const char* kLeaderBoardPrefix = "prkey_level_leader_board";
inline constexpr const char* kMusic = "AudioHandler.Music";
inline constexpr const char* kSfx = "AudioHandler.SFX";
inline constexpr const char* kVibrate = "VibrationHandler.Vibrate";
inline constexpr const char* kTutorial = "TutorialServices.Verify";
inline constexpr const char* kDailyRewardTotal = "MY_REWARD_KEY";
inline constexpr const char* kConsentReset = "z_reset_cmp";
/// Appended to a record's key to keep a stored text that could not be read as its record.
inline constexpr const char* kUnreadableSuffix = "_Unreadable";
}  // namespace StoredKeys

/// Static operations over the stored settings; none of them commits the store (see Flush).
class GameSaver {
 public:
  /// The integer under `key` (`defaultValue` as 1 or 0 when absent) is exactly 1.
  static bool GetBoolean(const std::string& key, bool defaultValue);
  static void SetBoolean(const std::string& key, bool value);
  static int GetInt(const std::string& key, int defaultValue);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  /// Commits every change durably; false (logged by the store) when the commit failed.
  static bool Flush();
  /// Keeps `text`, found under `key` but unreadable as its record, under the first free key of
  /// `key` + "_Unreadable", "_Unreadable2", ... and writes the reason to the debug log. Returns the
  /// backup key.
  /// The completed tutorial step ids under "TutorialServices.Verify", in the order completed. The
  /// text is each decimal id followed by '|'; empty pieces are skipped, and a piece that is not a
  /// number is skipped with a debug-log line naming it.
  static std::vector<int> GetTutorialSteps();
  static void SetTutorialSteps(const std::vector<int>& steps);
  static std::string BackUpUnreadable(const std::string& key, const std::string& text, const std::string& reason);
};

}  // namespace Tavro
