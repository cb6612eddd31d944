// GameDataHandler: loading, currencies, shot prices, levels, skins, gift track, leaderboards, saving
// and the resource-flow and skin analytics.
#include "game/data/GameDataHandler.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/store/StoredSettings.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameSaver.h"
#include "sdk/analytics/ResourceCounter.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/core/Data/JsonUtil.h"

namespace Tavro {

namespace {
// The amount is widened before its sign is dropped, because the magnitude of the smallest int does
// not fit in an int. The same text serves as both place arguments of the flow.
void Report(Zorvin::FlowType flow, const std::string& where, const char* currency, int amount) {
  Zorvin::ResourceCounter::Instance().Summarize(flow, where, where, currency, std::abs(static_cast<long long>(amount)));
}

// Reads a stored record: absent, empty or null gives a fresh one silently; an unreadable text is
// kept under a backup key (logged) and a fresh record is used.
template <class T>
T LoadStored(const std::string& key) {
  // An absent key reads as empty text, so a first run takes the same path as an empty record.
  const std::string text = GameSaver::GetString(key, "");
  auto read = ReadRecord<T>(text);
  // The backup is made before the fresh record is returned, since the next save under this key
  // would replace the old text.
  if (read.status == ReadStatus::Unreadable) GameSaver::BackUpUnreadable(key, text, read.error);
  return read.status == ReadStatus::Ok ? read.value : T{};
}

// A save point whose commit failed: what was not stored. The values stay pending in the store and go
// out with the next commit that succeeds.
void LogNotStored(const std::string& what) {
  eng::Debug::LogError("Not stored: the " + what + " (the commit of the stored settings " +
                       eng::StoredSettings::FilePath() + " failed; kept in memory for the next save)");
}

// Reading and saving a board both build the key here, so they cannot drift apart. Changing the
// format would orphan the boards already stored.
std::string LeaderBoardKey(int level) { return std::string(StoredKeys::kLeaderBoardPrefix) + std::to_string(level); }
}  // namespace

// The base class runs first, as it settles which object is the instance. A duplicate then leaves
// here without loading anything.
void GameDataHandler::Awake() {
  PersistentSingleton::Awake();
  if (_instance.get() != this) return;
  StartCoroutine(Load());
}

// Spreads the loading over frames: progress at once, skins one frame later and the gift track one
// frame after that. Code that needs skins or gifts must wait until it has finished.
eng::Routine GameDataHandler::Load() {
  TemporarySkin = -1;
  SelectedSkin = -1;
  _progress = GameProgress{};
  co_await eng::NextFrame{};
  LoadSkinCollection();
  co_await eng::NextFrame{};
  LoadGift();
  // Set last, so a true value means that progress, skins and gift are all in place.
  _loaded = true;
}

// The list is sized from the skin table, so the design sheets should be filed before this runs;
// with an empty table it gets no new entries.
void GameDataHandler::LoadSkinCollection() {
  _skinCollection = LoadStored<SkinCollection>(StoredKeys::kSkinCollection);
  // Grows to the skin table; stored entries beyond it (a shorter or empty table) are kept and saved.
  _skinCollection.InitListIfNeeded(static_cast<int>(SkinSheet::GetDictionary().size()));
  // Done on each load, so even a fresh record has one skin to wear. It goes to the collection
  // directly rather than through UnlockSkin, which would also save and send analytics.
  _skinCollection.UnlockSkin(0);
}

void GameDataHandler::LoadGift() { _gift = LoadStored<Gift>(StoredKeys::kGift); }

// Writes progress only; the skin collection and the gift track have their own save methods.
void GameDataHandler::OnApplicationPause(bool paused) {
  if (paused) SaveGameProgress();
}

void GameDataHandler::OnDestroy() {
  // A duplicate destroyed while another handler is the instance must not write its own progress
  // over the live one. An instance reference that is already empty still allows the save.
  if (_instance.get() == this || !_instance.get()) SaveGameProgress();
}

// Currencies.

int GameDataHandler::GetCoin() const { return _progress.coin(); }
int GameDataHandler::GetBomb() const { return _progress.fireball(); }
int GameDataHandler::GetMushroom() const { return _progress.mushroom(); }

// The event carries the change, not the new total; listeners that need the total must ask GetCoin.
void GameDataHandler::IncreaseCoin(int additional, const std::string& where) {
  _progress.SetCoin(_progress.coin() + additional);
  OnCoinChanged.Invoke(additional);
  Report(Zorvin::FlowType::Source, where, "Coin", additional);
}

void GameDataHandler::DecreaseCoin(int minus, const std::string& where) {
  // The balance stops at 0: 10 coins less 15 leave 0, not -5.
  _progress.SetCoin(std::max(0, _progress.coin() - minus));
  OnCoinChanged.Invoke(-minus);
  Report(Zorvin::FlowType::Sink, where, "Coin", minus);
}

void GameDataHandler::IncreaseFireball(int additional, const std::string& where) {
  _progress.SetFireball(_progress.fireball() + additional);
  OnFireballChanged.Invoke(additional);
  Report(Zorvin::FlowType::Source, where, "Fireball", additional);
}

bool GameDataHandler::DecreaseFireball(int minus, const std::string& where) {
  // The stock stops at 0: at most what there is is taken, and the event and the flow carry what was
  // taken, so the analytics add up to the stock.
  const int taken = std::min(minus, _progress.fireball());
  // Covers an empty stock and also a zero or negative request, neither of which raises an event or
  // a report. With 2 in stock, a request for 5 takes 2 and returns true.
  if (taken <= 0) return false;
  _progress.SetFireball(_progress.fireball() - taken);
  OnFireballChanged.Invoke(taken);
  Report(Zorvin::FlowType::Sink, where, "Fireball", taken);
  return true;
}

void GameDataHandler::IncreaseMushroom(int additional, const std::string& where) {
  _progress.SetMushroom(_progress.mushroom() + additional);
  OnMushroomChanged.Invoke(additional);
  Report(Zorvin::FlowType::Source, where, "Mushroom", additional);
}

void GameDataHandler::DecreaseMushroom(int minus, const std::string& where) {
  if (_progress.mushroom() <= 0) return;
  _progress.SetMushroom(_progress.mushroom() - minus);
  Report(Zorvin::FlowType::Sink, where, "Mushroom", minus);
}

bool GameDataHandler::IsFireBallForShooting() const { return _progress.fireball() > 0; }
bool GameDataHandler::IsMushroomAvailable() const { return _progress.mushroom() > 0; }

// Shots paid with coins.

int GameDataHandler::GetCoinForShooting() const { return std::clamp(5 * _shootingCounter + COIN_MODIFIER, 15, 30); }
// With the counter at 0, 1 and 2 this gives 20, 25 and 30; from 3 on, the sum of 35 or more is cut
// to 30.
int GameDataHandler::GetCoinForNextShoot() const { return std::clamp(5 * _shootingCounter + 20, 15, 30); }
bool GameDataHandler::IsCoinAvailableForShooting() const { return GetCoin() >= GetCoinForShooting(); }
void GameDataHandler::IncreaseShootingCounter() { ++_shootingCounter; }
void GameDataHandler::ResetShootingCounter() { _shootingCounter = 0; }

// Levels.

int GameDataHandler::GetCurrentLevel() const { return _progress.currentLevel(); }
void GameDataHandler::SelectLevel(int level) {
  // Levels count from 0, so MAX_LEVEL itself is out of range. A bad number is ignored without a
  // message and the current level stays.
  if (level >= 0 && level < MAX_LEVEL) _progress.SelectLevel(level);
}
void GameDataHandler::NextLevel() { _progress.NextLevel(); }
void GameDataHandler::OpenCurrentLevel() { _progress.OpenLevel(_progress.currentLevel()); }
int GameDataHandler::GetHighestLevel() const { return _progress.reachedLevel(); }
int GameDataHandler::GetPointAtLevel(int level) const { return _progress.GetPointAtLevel(level); }
int GameDataHandler::GetStarsAtLevel(int level) const { return _progress.GetStarsAtLevel(level); }
void GameDataHandler::SetPointAtLevel(int level, int point) { _progress.SetPointAtLevel(level, point); }
void GameDataHandler::SetStarsAtLevel(int level, int numStars) { _progress.SetStarsAtLevel(level, numStars); }
// Summed afresh on each call from the per-level records, so there is no separate total to keep in
// step.
int GameDataHandler::GetTotalStarsReached() const {
  int total = 0;
  for (const Level& l : _progress.levels()) total += l.numberOfStarsGot;
  return total;
}
// The maximum assumes three stars for each level.
int GameDataHandler::GetTotalStars() const { return MAX_LEVEL * 3; }

// Skins.

int GameDataHandler::GetCurrentSkin() const { return _skinCollection.currentSkin; }
// A skin on trial wins only while both fields hold the same id: 4 and 4 give 4, but 4 and -1 give
// the saved current skin. Here -1 stands for none, and the first test keeps two unset fields from
// counting as a match.
int GameDataHandler::GetCurrentUsingSkin() const {
  if (SelectedSkin != -1 && SelectedSkin == TemporarySkin) return SelectedSkin;
  return GetCurrentSkin();
}
void GameDataHandler::ResetSelectedSkin() {
  SelectedSkin = -1;
  TemporarySkin = -1;
}
// Updates the collection and tells listeners, but does not call SaveSkinCollection; a caller that
// wants the choice stored must do so.
void GameDataHandler::SetCurrentSkin(int skinId) {
  _skinCollection.SetCurrentSkin(skinId);
  OnSkinChanged.Invoke(skinId);
}
bool GameDataHandler::IsSkinUnlocked(int skinId) const { return _skinCollection.IsSkinUnlocked(skinId); }
int GameDataHandler::GetAdsReachedAtSkin(int skinId) const { return _skinCollection.GetAdsReached(skinId); }
void GameDataHandler::IncreaseAdsReached(int skinId) { _skinCollection.IncreaseAdsReached(skinId); }

// Stores the unlock before the analytics are sent, so the save does not depend on them.
void GameDataHandler::UnlockSkin(int skinId) {
  _skinCollection.UnlockSkin(skinId);
  SaveSkinCollection();
  // Uses Find because Get throws on an unknown id; here a skin without a sheet record is still
  // unlocked and is reported with an empty name.
  const SkinSheet* sheet = SkinSheet::Find(skinId);
  const std::string name = sheet ? sheet->skinName : std::string();
  std::make_shared<Zorvin::ZPropertyLog>("Skin", name, 0, std::nullopt)->Send();
  // The event's parameters in their defined order: the name, then the id.
  Zorvin::Json params = Zorvin::Json::object();
  params["skinName"] = name;
  params["skinId"] = skinId;
  std::make_shared<Zorvin::ZEventLog>("skin", params, std::nullopt)->Send();
}

// The smaller count keeps ids valid in both lists: 12 stored entries against a table of 10 give
// 10.
int GameDataHandler::TotalSkins() const {
  return static_cast<int>(std::min(_skinCollection.skins.size(), SkinSheet::GetDictionary().size()));
}

int GameDataHandler::GetRandomCollectedSkin() const {
  // The draw starts at 1, leaving out skin 0, which LoadSkinCollection unlocks for everyone.
  return eng::Random::Range(1, static_cast<int>(SkinSheet::GetDictionary().size()));
}

// Callers are not told about a failed commit; it is only logged, and the new value waits in the
// store.
void GameDataHandler::SaveSkinCollection() {
  GameSaver::SetString(StoredKeys::kSkinCollection, ToJsonText(_skinCollection));
  if (GameSaver::Flush())
    eng::Debug::Log("Skins Stored");
  else
    LogNotStored("skin collection");
}

// Gift track.

int GameDataHandler::GetCurrentGift() const { return _gift.currentGift; }
void GameDataHandler::SetNextGiftIndex() {
  // Once the index equals the number of gifts the track is finished, and further calls neither
  // advance nor save. With no gift sheet filed, a stored index stays as it is.
  if (_gift.currentGift < static_cast<int>(GiftSheet::GetDictionary().size())) {
    _gift.NextGift();
    SaveGift();
  }
}
void GameDataHandler::SaveGift() {
  GameSaver::SetString(StoredKeys::kGift, ToJsonText(_gift));
  if (GameSaver::Flush())
    eng::Debug::Log("Gift Stored");
  else
    LogNotStored("gift");
}

// Leaderboards.

FakeBoardData GameDataHandler::GetLevelLeaderBoard(int level) {
  const std::string key = LeaderBoardKey(level);
  const std::string text = GameSaver::GetString(key, "");
  if (!text.empty()) {
    auto read = ReadRecord<FakeBoardData>(text);
    if (read.status == ReadStatus::Ok) {
      eng::Debug::Log("Return exist leader board");
      return read.value;
    }
    // Only unreadable text is backed up; any other status that is not Ok simply falls through to a
    // new board.
    if (read.status == ReadStatus::Unreadable) GameSaver::BackUpUnreadable(key, text, read.error);
  }
  eng::Debug::Log("Leader Null create new");
  FakeBoardData board;
  const int n = eng::Random::Range(40, 60);
  board.datas.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) board.datas.emplace_back(level);
  // Highest score first; the stable sort leaves equal scores in the order they were generated.
  std::stable_sort(board.datas.begin(), board.datas.end(),
                   [](const FakePlayerData& a, const FakePlayerData& b) { return a.score > b.score; });
  SaveLevelLeaderBoard(board, level);
  return board;
}

// Stores the entries in the order given. Reading does not sort either, so a caller that changes a
// score must restore the order before saving.
void GameDataHandler::SaveLevelLeaderBoard(const FakeBoardData& data, int level) {
  GameSaver::SetString(LeaderBoardKey(level), ToJsonText(data));
  if (GameSaver::Flush())
    eng::Debug::Log("Stored Leader Board");
  else
    LogNotStored("leaderboard of level " + std::to_string(level));
}

// Reached from both pausing and destruction, so it may run more than once in a session.
void GameDataHandler::SaveGameProgress() {
  if (_progress.Save())
    eng::Debug::Log("Progress Stored");
  else
    LogNotStored("progress (levels, currencies and current level)");
}

}  // namespace Tavro
