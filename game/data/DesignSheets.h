// DesignSheets: the tunable meta-game content (skins, shop offers, boosters, the gift track, the
// wheel prizes), authored as one asset and filed by id into one static table per sheet kind.
// Depends on nlohmann-json and engine/res (loading the asset by resource path).
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/res/AssetError.h"

namespace Tavro {

/// A design-sheet asset that could not be read or filed: an asset error whose object is the sheet
/// and record ("sheet 'Skin' record 3") and whose field is the key, with what was expected. Also
/// thrown by Get for an id not in a table (file "design sheets").
class SheetError : public eng::AssetError {
 public:
  using eng::AssetError::AssetError;
};

/// Item type codes of gifts and wheel prizes. Any other code grants nothing.
enum class SheetItemType { Mushroom = 0, Fireball = 1, Coin = 3 };

/// The static table of one sheet kind: id to record, filled by Deserializer::Deserialize.
template <class T>
class SheetTable {
 public:
  /// The record with that id. An id not in the table is a caller's fault: throws SheetError naming
  /// the sheet and the id.
  static const T& Get(int id) {
    auto it = dictionary.find(id);
    if (it == dictionary.end())
      throw SheetError("design sheets", std::string("sheet '") + T::kSheetName + "'", "id",
                       "no record with id " + std::to_string(id));
    return it->second;
  }
  /// The record with that id, or nullptr.
  static const T* Find(int id) {
    auto it = dictionary.find(id);
    return it == dictionary.end() ? nullptr : &it->second;
  }
  static const std::map<int, T>& GetDictionary() { return dictionary; }

  static inline std::map<int, T> dictionary;
};

struct SkinSheet : SheetTable<SkinSheet> {
  static constexpr const char* kSheetName = "Skin";
  int id = 0;
  std::string skinName;
  int starsToUnlock = 0;
  int coinPrice = 0;
  /// Above 0: earned by this many rewarded ads or bought for coinPrice; else earned by stars.
  int numberOfAdsToUnlock = 0;
  std::string meshSmallDir;
  std::string textureSmallDir;
  std::string meshBigDir;
  std::string textureBigDir;
};

struct ShopSheet : SheetTable<ShopSheet> {
  static constexpr const char* kSheetName = "Shop";
  int id = 0;
  int powerUpQuantity = 0;
  int powerUpCoinPrice = 0;
  int fireballQuantity = 0;
  int fireballCoinPrice = 0;
};

struct LuckyWheelSheet : SheetTable<LuckyWheelSheet> {
  static constexpr const char* kSheetName = "LuckyWheel";
  int id = 0;
  int itemType = 0;
  std::string itemName;
  float rate = 0;
  int quantity = 0;
};

struct BoosterSheet : SheetTable<BoosterSheet> {
  static constexpr const char* kSheetName = "Booster";
  int id = 0;
  int boosterType = 0;
  std::string boosterName;
  int quantity = 0;
  int price = 0;
};

struct GiftSheet : SheetTable<GiftSheet> {
  static constexpr const char* kSheetName = "Gift";
  int id = 0;
  int itemType = 0;
  std::string itemName;
  int quantity = 0;
};

/// The authored asset: five arrays in this order.
struct SerializableSet {
  std::vector<SkinSheet> Skin;
  std::vector<ShopSheet> Shop;
  std::vector<LuckyWheelSheet> LuckyWheel;
  std::vector<BoosterSheet> Booster;
  std::vector<GiftSheet> Gift;
  /// The file the set was read from (named in errors).
  std::string file;

  /// Reads the asset's JSON text; `file` names it in errors. Throws SheetError.
  static SerializableSet FromJsonText(const std::string& text, const std::string& file);
  /// Loads the resource (e.g. "Sheets/DesignSheets", a .json under the resource roots). Throws
  /// SheetError when it is missing or malformed.
  static SerializableSet Load(const std::string& resourcePath);
};

/// Files the asset's records into the five tables.
class Deserializer {
 public:
  /// Adds every skin, shop, wheel, booster and gift record, in that order, each array in its
  /// authored order. A repeated id within a sheet stops with SheetError naming the file, the sheet,
  /// the record and the id, leaving the tables as filled so far.
  static void Deserialize(const SerializableSet& set);
  /// Empties the five tables (tests; a fresh process).
  static void Clear();
};

}  // namespace Tavro
