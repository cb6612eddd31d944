// GameProgress: lazy loading with the carry-over from the earlier single record, and saving.
#include "game/data/GameProgress.h"

#include <optional>

#include "engine/core/Debug.h"
#include "game/data/GameSaver.h"

namespace Tavro {

namespace {
// Both records stay empty until first use; holding a value means "already loaded". They belong to
// the process, not to a GameProgress object, so a change made through one instance is seen by all
// the others.
std::optional<Resource> gResource;
std::optional<std::vector<Level>> gLevels;

// Level 7 is stored under "prkey_highest_level_Level7".
std::string LevelKey(int i) { return std::string(StoredKeys::kLevelPrefix) + std::to_string(i); }

// The earlier single record, or nothing (with the reason written to the debug log).
std::optional<OldGameProcess> ReadOldProgress(const char* forWhat) {
  if (!GameSaver::HasKey(StoredKeys::kOldProgress)) {
    eng::Debug::Log(std::string("No saved ") + forWhat + " found under '" + StoredKeys::kOldProgress +
                    "': starting a new one");
    return std::nullopt;
  }
  auto old = ReadRecord<OldGameProcess>(GameSaver::GetString(StoredKeys::kOldProgress, ""));
  if (old.status != ReadStatus::Ok) {
    eng::Debug::Log(std::string("Cannot read '") + StoredKeys::kOldProgress + "' for the " + forWhat + " (" +
                    (old.status == ReadStatus::Nothing ? std::string("no record") : old.error) +
                    "): starting a new one");
    return std::nullopt;
  }
  return old.value;
}

// The first source that applies wins: the loaded copy, the stored record, the earlier single
// record, then the defaults. Once the currencies key exists the earlier record is no longer
// consulted, even when the stored text can't be read; that case starts from the defaults.
Resource& Res() {
  if (gResource) return *gResource;
  if (GameSaver::HasKey(StoredKeys::kResource)) {
    const std::string text = GameSaver::GetString(StoredKeys::kResource, "");
    auto read = ReadRecord<Resource>(text);
    // The text is copied to a backup key first, because the next Save() writes the fresh record
    // over this key.
    if (read.status == ReadStatus::Unreadable) GameSaver::BackUpUnreadable(StoredKeys::kResource, text, read.error);
    gResource = read.status == ReadStatus::Ok ? read.value : Resource{};
    return *gResource;
  }
  Resource fresh;
  if (auto old = ReadOldProgress("currencies")) {
    fresh.coin = old->coin;
    fresh.fireball = old->fireball;
    fresh.mushroom = old->mushroom;
    fresh.currentLevel = old->currentLevel;
  }
  gResource = fresh;
  return *gResource;
}

// Entries are read from index 0 up to the first missing key, so the keys must have no gap: with 0,
// 1 and 3 stored, the list has two entries. The result always holds at least one.
std::vector<Level>& Levels() {
  if (gLevels) return *gLevels;
  std::vector<Level> list;
  for (int i = 0; GameSaver::HasKey(LevelKey(i)); ++i) {
    const std::string text = GameSaver::GetString(LevelKey(i), "");
    auto read = ReadRecord<Level>(text);
    if (read.status == ReadStatus::Unreadable) GameSaver::BackUpUnreadable(LevelKey(i), text, read.error);
    // An unreadable entry becomes a fresh one in place, so the levels after it stay opened.
    list.push_back(read.status == ReadStatus::Ok ? read.value : Level{});
  }
  if (list.empty()) {
    if (auto old = ReadOldProgress("level list")) list = old->levels;
    // Level 0 is always open: an old record with an empty list would otherwise leave none.
    if (list.empty()) list.push_back(Level{});
  }
  gLevels = std::move(list);
  return *gLevels;
}

// Calls Levels(), so even a range check can trigger the first load.
bool Opened(int level) { return level >= 0 && level < static_cast<int>(Levels().size()); }
}  // namespace

int GameProgress::coin() const { return Res().coin; }
void GameProgress::SetCoin(int value) { Res().coin = value; }
int GameProgress::fireball() const { return Res().fireball; }
void GameProgress::SetFireball(int value) { Res().fireball = value; }
int GameProgress::mushroom() const { return Res().mushroom; }
void GameProgress::SetMushroom(int value) { Res().mushroom = value; }
int GameProgress::currentLevel() const { return Res().currentLevel; }
void GameProgress::SetCurrentLevel(int value) { Res().currentLevel = value; }
int GameProgress::reachedLevel() const { return static_cast<int>(Levels().size()) - 1; }
const std::vector<Level>& GameProgress::levels() const { return Levels(); }

int GameProgress::GetPointAtLevel(int level) const { return Opened(level) ? Levels()[level].point : 0; }
int GameProgress::GetStarsAtLevel(int level) const { return Opened(level) ? Levels()[level].numberOfStarsGot : 0; }

// The new value replaces the stored one even when it is lower; no comparison is made here.
void GameProgress::SetPointAtLevel(int level, int point) {
  if (Opened(level) && point >= 1) Levels()[level].point = point;
}
void GameProgress::SetStarsAtLevel(int level, int numStars) {
  if (Opened(level) && numStars >= 0) Levels()[level].numberOfStarsGot = numStars;
}

void GameProgress::OpenLevel(int level) {
  if (level < 0) return;
  auto& list = Levels();
  while (static_cast<int>(list.size()) < level + 1) list.push_back(Level{});
}

void GameProgress::SelectLevel(int level) { Res().currentLevel = level; }

// Stepping from 78 gives 79; stepping from 79 gives 80, which is pulled back to 79. The reference
// stays valid because OpenLevel changes only the level list.
void GameProgress::NextLevel() {
  Resource& r = Res();
  r.currentLevel += 1;
  if (r.currentLevel >= kMaxLevel) r.currentLevel = kMaxLevel - 1;
  OpenLevel(r.currentLevel);
}

// Levels are committed before the currencies, so a stop between the two commits can't leave a new
// current level stored without its entry. The second commit is tried even when the first failed,
// and the result is true only if both succeeded.
bool GameProgress::Save() {
  const auto& list = Levels();
  for (std::size_t i = 0; i < list.size(); ++i)
    GameSaver::SetString(LevelKey(static_cast<int>(i)), ToJsonText(list[i]));
  const bool levelsStored = GameSaver::Flush();
  GameSaver::SetString(StoredKeys::kResource, ToJsonText(Res()));
  const bool resourceStored = GameSaver::Flush();
  return levelsStored && resourceStored;
}

// Changes not yet passed to Save() are lost, and references obtained from levels() become invalid.
void GameProgress::ForgetLoaded() {
  gResource.reset();
  gLevels.reset();
}

}  // namespace Tavro
