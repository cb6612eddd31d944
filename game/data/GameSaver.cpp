// GameSaver over the engine's stored settings.
#include "game/data/GameSaver.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/store/StoredSettings.h"

namespace Tavro {

// Only a stored 1 reads as true; any other integer, such as 2 or -1, reads as false.
bool GameSaver::GetBoolean(const std::string& key, bool defaultValue) {
  return eng::StoredSettings::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void GameSaver::SetBoolean(const std::string& key, bool value) { eng::StoredSettings::SetInt(key, value ? 1 : 0); }
int GameSaver::GetInt(const std::string& key, int defaultValue) {
  return eng::StoredSettings::GetInt(key, defaultValue);
}
void GameSaver::SetInt(const std::string& key, int value) { eng::StoredSettings::SetInt(key, value); }
std::string GameSaver::GetString(const std::string& key, const std::string& defaultValue) {
  return eng::StoredSettings::GetString(key, defaultValue);
}
void GameSaver::SetString(const std::string& key, const std::string& value) {
  eng::StoredSettings::SetString(key, value);
}
bool GameSaver::HasKey(const std::string& key) { return eng::StoredSettings::HasKey(key); }
bool GameSaver::Flush() { return eng::StoredSettings::Save(); }

std::vector<int> GameSaver::GetTutorialSteps() {
  const std::string text = eng::StoredSettings::GetString(StoredKeys::kTutorial, "");
  std::vector<int> steps;
  std::size_t begin = 0;
  // The `<=` allows one last pass at the end of the text: "3|7|" gives the pieces "3", "7" and an
  // empty one, which is skipped. Empty text gives a single empty piece and so no steps.
  while (begin <= text.size()) {
    std::size_t end = text.find('|', begin);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(begin, end - begin);
    if (!piece.empty()) {
      int id = 0;
      auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
      // Both checks are needed: "12a" converts to 12 without an error but stops before the "a",
      // and a number too large for int sets the error code. Both pieces are skipped with the
      // warning.
      if (ec == std::errc() && ptr == piece.data() + piece.size()) {
        steps.push_back(id);
      } else {
        eng::Debug::LogWarning(std::string("Stored key '") + StoredKeys::kTutorial + "': skipping '" + piece +
                               "' (expected a decimal step id)");
      }
    }
    begin = end + 1;
  }
  return steps;
}

// Replaces the whole stored list: steps 3 and 7 become "3|7|", and an empty list becomes an empty
// text.
void GameSaver::SetTutorialSteps(const std::vector<int>& steps) {
  std::string text;
  for (int id : steps) text += std::to_string(id) + "|";
  eng::StoredSettings::SetString(StoredKeys::kTutorial, text);
}

std::string GameSaver::BackUpUnreadable(const std::string& key, const std::string& text, const std::string& reason) {
  std::string backup = key + StoredKeys::kUnreadableSuffix;
  // Looks for a free key so that an earlier backup is never overwritten; the second one for a key
  // ends in "_Unreadable2". The original key keeps its text, and the backup is durable only after
  // a later Flush().
  for (int n = 2; eng::StoredSettings::HasKey(backup); ++n)
    backup = key + StoredKeys::kUnreadableSuffix + std::to_string(n);
  eng::StoredSettings::SetString(backup, text);
  eng::Debug::LogWarning("Stored record '" + key + "' is unreadable (" + reason + "); kept under '" + backup +
                         "', starting from a fresh record");
  return backup;
}

}  // namespace Tavro
