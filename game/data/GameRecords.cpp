// JSON forms and rules of the saved records.
#include "game/data/GameRecords.h"

#include <stdexcept>

namespace Tavro {

using namespace RecordJson;

namespace {
// Fills a separate list and assigns it to `out` only at the end, so a bad entry throws with `out`
// unchanged. A missing or null key also leaves `out` as it was. A null entry becomes a default
// item instead of being dropped, because the position is the level index or skin id and later
// entries must not shift.
template <class T>
void ReadList(const nlohmann::json& in, const char* key, std::vector<T>& out) {
  auto it = in.find(key);
  if (it == in.end() || it->is_null()) return;
  if (!it->is_array()) throw std::runtime_error(std::string(key) + ": expected a list, found " + it->type_name());
  std::vector<T> items;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& entry = (*it)[i];
    T item{};
    if (!entry.is_null()) {
      if (!entry.is_object())
        throw std::runtime_error(std::string(key) + "[" + std::to_string(i) + "]: expected an object");
      try {
        item.ReadJson(entry);
      } catch (const std::exception& e) {
        // Puts the position in front of the inner message, so a failure in the third skin starts
        // with "skins[2]." and the debug log can point to the exact entry.
        throw std::runtime_error(std::string(key) + "[" + std::to_string(i) + "]." + e.what());
      }
    }
    items.push_back(std::move(item));
  }
  out = std::move(items);
}

// Writes the items in list order with no index of their own; ReadList gets the index back from the
// position alone.
template <class T>
RecordJsonObject ListJson(const std::vector<T>& items) {
  RecordJsonObject list = RecordJsonObject::array();
  for (const auto& item : items) {
    RecordJsonObject o = RecordJsonObject::object();
    item.WriteJson(o);
    list.push_back(std::move(o));
  }
  return list;
}
}  // namespace

// The key names here must match those in ReadJson and in records already stored on devices;
// renaming one cuts the link to the saved value.
void Resource::WriteJson(RecordJsonObject& out) const {
  out["coin"] = coin;
  out["fireball"] = fireball;
  out["mushroom"] = mushroom;
  out["currentLevel"] = currentLevel;
}
void Resource::ReadJson(const nlohmann::json& in) {
  ReadInt(in, "coin", coin);
  ReadInt(in, "fireball", fireball);
  ReadInt(in, "mushroom", mushroom);
  ReadInt(in, "currentLevel", currentLevel);
}

void Level::WriteJson(RecordJsonObject& out) const {
  out["point"] = point;
  out["numberOfStarsGot"] = numberOfStarsGot;
}
void Level::ReadJson(const nlohmann::json& in) {
  ReadInt(in, "point", point);
  ReadInt(in, "numberOfStarsGot", numberOfStarsGot);
}

void OldGameProcess::WriteJson(RecordJsonObject& out) const {
  out["coin"] = coin;
  out["fireball"] = fireball;
  out["mushroom"] = mushroom;
  out["currentLevel"] = currentLevel;
  out["levels"] = ListJson(levels);
}
// GameProgress splits this result in two: the four numbers go to the currencies record and
// `levels` to the level list, each only when its own newer form isn't stored.
void OldGameProcess::ReadJson(const nlohmann::json& in) {
  ReadInt(in, "coin", coin);
  ReadInt(in, "fireball", fireball);
  ReadInt(in, "mushroom", mushroom);
  ReadInt(in, "currentLevel", currentLevel);
  ReadList(in, "levels", levels);
}

void Skin::WriteJson(RecordJsonObject& out) const {
  out["adsReached"] = adsReached;
  out["isUnlock"] = isUnlock;
}
void Skin::ReadJson(const nlohmann::json& in) {
  ReadInt(in, "adsReached", adsReached);
  ReadBool(in, "isUnlock", isUnlock);
}

// With 9 stored entries and a total of 12, three locked skins with no ads watched are added; with
// 12 stored and a total of 9, nothing changes.
void SkinCollection::InitListIfNeeded(int total) {
  // Never cuts: entries beyond `total` hold skins owned or earned in a build (or with a table) that
  // had more of them, and are saved as they are.
  if (total > static_cast<int>(skins.size())) skins.resize(static_cast<std::size_t>(total));
}
// An id outside the list leaves the skin in use as it was.
void SkinCollection::SetCurrentSkin(int skinId) {
  if (InRange(skinId)) currentSkin = skinId;
}
int SkinCollection::GetAdsReached(int skinId) const { return InRange(skinId) ? skins[skinId].adsReached : 0; }
bool SkinCollection::IsSkinUnlocked(int skinId) const { return InRange(skinId) && skins[skinId].isUnlock; }
// Only counts; reaching some number of ads doesn't unlock the skin here, which takes a separate
// UnlockSkin call.
void SkinCollection::IncreaseAdsReached(int skinId) {
  if (InRange(skinId)) ++skins[skinId].adsReached;
}
void SkinCollection::UnlockSkin(int skinId) {
  if (InRange(skinId)) skins[skinId].isUnlock = true;
}
void SkinCollection::WriteJson(RecordJsonObject& out) const {
  out["currentSkin"] = currentSkin;
  out["skins"] = ListJson(skins);
}
void SkinCollection::ReadJson(const nlohmann::json& in) {
  ReadInt(in, "currentSkin", currentSkin);
  ReadList(in, "skins", skins);
}

void Gift::WriteJson(RecordJsonObject& out) const { out["currentGift"] = currentGift; }
void Gift::ReadJson(const nlohmann::json& in) { ReadInt(in, "currentGift", currentGift); }

}  // namespace Tavro
