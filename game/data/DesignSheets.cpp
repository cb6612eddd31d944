// Reading the design-sheet asset and filing its records by id.
#include "game/data/DesignSheets.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/JsonLimits.h"
#include "engine/res/Resources.h"

namespace Tavro {

namespace {
// "sheet 'Skin' record 3": where a record sits in the file (records count from 0).
std::string RecordName(const char* sheet, std::size_t index) {
  return std::string("sheet '") + sheet + "' record " + std::to_string(index);
}

// Reads one member of one record with a message that names where it sits and what was expected.
class RecordReader {
 public:
  // Keeps only a reference to the record, so a reader must not outlive the JSON it reads;
  // ReadArray makes one per record and drops it in the same pass. The file and place are copied
  // for use in errors.
  RecordReader(const nlohmann::json& record, std::string file, std::string where)
      : _record(record), _file(std::move(file)), _where(std::move(where)) {}

  // A missing key leaves the target untouched, so the default from the sheet struct stands. Only
  // integer literals pass: 3.0 is refused although its value is whole.
  void Int(const char* key, int& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) Fail(key, "an integer", *v);
    // The parser reads non-negative literals as unsigned: compare each kind in its own range.
    const bool fits = v->is_number_unsigned() ? v->get<unsigned long long>() <=
                                                    static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                              : v->get<long long>() >= std::numeric_limits<int>::min() &&
                                                    v->get<long long>() <= std::numeric_limits<int>::max();
    // For example, 2147483648 is read as unsigned and is one above the largest int, so it stops
    // here instead of wrapping to a negative number in the cast below.
    if (!fits) throw SheetError(_file, _where, key, "expected an integer within 32 bits, found " + v->dump());
    out = static_cast<int>(v->get<long long>());
  }
  // Accepts integer literals too, so a rate may be written as 1 or 1.0. As with Int, a missing key
  // keeps the default.
  void Float(const char* key, float& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "a number", *v);
    const double wide = v->get<double>();
    // Checked as a double before narrowing: 1e39 is a valid double but beyond the range of float,
    // and converting it would be undefined.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
      throw SheetError(_file, _where, key, "expected a finite number, found " + v->dump());
    out = static_cast<float>(wide);
  }
  void Text(const char* key, std::string& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_string()) Fail(key, "a text", *v);
    out = v->get<std::string>();
  }
  // Unknown keys are refused so that a misspelt field does not silently fall back to 0.
  void CheckKeys(std::initializer_list<const char*> known) const {
    // Looks at the names only; the types are checked later by the individual reads.
    std::set<std::string> allowed(known.begin(), known.end());
    for (auto it = _record.begin(); it != _record.end(); ++it)
      if (!allowed.count(it.key())) throw SheetError(_file, _where, it.key(), "unknown key");
  }

 private:
  const nlohmann::json* Find(const char* key) const {
    auto it = _record.find(key);
    return it == _record.end() ? nullptr : &*it;
  }
  // Never returns, which lets the callers use the value right after their type check. It reports
  // the JSON type found, as in "expected an integer, found string".
  [[noreturn]] void Fail(const char* key, const char* expected, const nlohmann::json& v) const {
    throw SheetError(_file, _where, key, std::string("expected ") + expected + ", found " + v.type_name());
  }
  const nlohmann::json& _record;
  std::string _file;
  std::string _where;
};

// Turns one sheet into typed records in authored order. An absent sheet gives an empty list, not
// an error, and the first bad record stops the whole read. The read callback says which keys a
// record may have and where each value goes.
template <class T, class ReadFn>
std::vector<T> ReadArray(const nlohmann::json& root, const std::string& file, const char* sheet, ReadFn read) {
  std::vector<T> out;
  auto it = root.find(sheet);
  if (it == root.end()) return out;
  if (!it->is_array()) throw SheetError(file, "sheet '" + std::string(sheet) + "'", "", "expected a list of records");
  for (std::size_t i = 0; i < it->size(); ++i) {
    const std::string where = RecordName(sheet, i);
    const auto& record = (*it)[i];
    if (!record.is_object()) throw SheetError(file, where, "", "expected an object");
    // Has to be tested here because Int silently skips a missing key: a record without an id would
    // otherwise be filed under the default 0.
    if (!record.contains("id")) throw SheetError(file, where, "id", "missing (every record needs its id)");
    RecordReader r(record, file, where);
    T item;
    read(r, item);
    out.push_back(std::move(item));
  }
  return out;
}

// Copies each record into the static table of its kind. The duplicate test looks at the whole
// table, not only this list, so filing the same set a second time without Clear stops at the first
// id already there.
template <class T>
void File(const std::vector<T>& records, const std::string& file) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const T& record = records[i];
    if (T::dictionary.count(record.id))
      throw SheetError(file, RecordName(T::kSheetName, i), "id",
                       "id " + std::to_string(record.id) + " appears more than once in the sheet");
    T::dictionary.emplace(record.id, record);
  }
}
}  // namespace

// Works in stages: parse, check the top-level names, then read the five sheets. Only the returned
// set is filled; the static tables stay as they are until Deserialize, so a malformed file cannot
// leave them half changed.
SerializableSet SerializableSet::FromJsonText(const std::string& text, const std::string& file) {
  nlohmann::json root;
  try {
    // Both the size limit and syntax failures are turned into SheetError with the file name, so
    // callers have one error type to handle.
    root = eng::ParseBoundedJson(text);
  } catch (const eng::JsonLimitError& e) {
    throw SheetError(file, "", "", e.what());
  } catch (const nlohmann::json::exception& e) {
    throw SheetError(file, "", "", std::string("not JSON: ") + e.what());
  }
  if (!root.is_object())
    throw SheetError(file, "", "", "expected an object with the sheets Skin, Shop, LuckyWheel, Booster, Gift");
  // Needed because ReadArray treats a missing sheet as empty: a key misspelt as "Skins" would
  // otherwise yield no skins and no message.
  for (auto it = root.begin(); it != root.end(); ++it) {
    static const std::set<std::string> kSheets = {"Skin", "Shop", "LuckyWheel", "Booster", "Gift"};
    if (!kSheets.count(it.key()))
      throw SheetError(file, "sheet '" + it.key() + "'", "",
                       "unknown sheet (expected Skin, Shop, LuckyWheel, Booster or Gift)");
  }
  SerializableSet set;
  // Travels with the records so that Deserialize can still name the file when it meets a repeated
  // id.
  set.file = file;
  set.Skin = ReadArray<SkinSheet>(root, file, "Skin", [](const RecordReader& r, SkinSheet& s) {
    // A new field needs its key in this list as well as a read below. With only the read, a file
    // using the field is refused as having an unknown key; with only the key, the value is
    // accepted and dropped.
    r.CheckKeys({"id", "skinName", "starsToUnlock", "coinPrice", "numberOfAdsToUnlock", "meshSmallDir",
                 "textureSmallDir", "meshBigDir", "textureBigDir"});
    r.Int("id", s.id);
    r.Text("skinName", s.skinName);
    r.Int("starsToUnlock", s.starsToUnlock);
    r.Int("coinPrice", s.coinPrice);
    r.Int("numberOfAdsToUnlock", s.numberOfAdsToUnlock);
    r.Text("meshSmallDir", s.meshSmallDir);
    r.Text("textureSmallDir", s.textureSmallDir);
    r.Text("meshBigDir", s.meshBigDir);
    r.Text("textureBigDir", s.textureBigDir);
  });
  set.Shop = ReadArray<ShopSheet>(root, file, "Shop", [](const RecordReader& r, ShopSheet& s) {
    r.CheckKeys({"id", "powerUpQuantity", "powerUpCoinPrice", "fireballQuantity", "fireballCoinPrice"});
    r.Int("id", s.id);
    r.Int("powerUpQuantity", s.powerUpQuantity);
    r.Int("powerUpCoinPrice", s.powerUpCoinPrice);
    r.Int("fireballQuantity", s.fireballQuantity);
    r.Int("fireballCoinPrice", s.fireballCoinPrice);
  });
  set.LuckyWheel = ReadArray<LuckyWheelSheet>(root, file, "LuckyWheel", [](const RecordReader& r, LuckyWheelSheet& s) {
    r.CheckKeys({"id", "itemType", "itemName", "rate", "quantity"});
    r.Int("id", s.id);
    // Stored as the plain number, with no check here against SheetItemType, so an unlisted code
    // gets through loading.
    r.Int("itemType", s.itemType);
    r.Text("itemName", s.itemName);
    r.Float("rate", s.rate);
    r.Int("quantity", s.quantity);
  });
  set.Booster = ReadArray<BoosterSheet>(root, file, "Booster", [](const RecordReader& r, BoosterSheet& s) {
    r.CheckKeys({"id", "boosterType", "boosterName", "quantity", "price"});
    r.Int("id", s.id);
    r.Int("boosterType", s.boosterType);
    r.Text("boosterName", s.boosterName);
    r.Int("quantity", s.quantity);
    r.Int("price", s.price);
  });
  set.Gift = ReadArray<GiftSheet>(root, file, "Gift", [](const RecordReader& r, GiftSheet& s) {
    r.CheckKeys({"id", "itemType", "itemName", "quantity"});
    r.Int("id", s.id);
    r.Int("itemType", s.itemType);
    r.Text("itemName", s.itemName);
    r.Int("quantity", s.quantity);
  });
  return set;
}

// A missing resource is reported under the requested path; once the asset is loaded, errors name
// its actual file instead.
SerializableSet SerializableSet::Load(const std::string& resourcePath) {
  auto asset = eng::Resources::Load<eng::TextAsset>(resourcePath);
  if (!asset)
    throw SheetError(resourcePath, "", "",
                     "no such design-sheet resource (expected " + resourcePath + ".json under a resource root)");
  return FromJsonText(asset->text, asset->file);
}

// The sheets are filed one after another with no rollback: a repeated Booster id leaves Skin, Shop
// and LuckyWheel filed and Gift not yet touched.
void Deserializer::Deserialize(const SerializableSet& set) {
  File(set.Skin, set.file);
  File(set.Shop, set.file);
  File(set.LuckyWheel, set.file);
  File(set.Booster, set.file);
  File(set.Gift, set.file);
}

// Call this before filing a set again. It invalidates every reference from Get and every pointer
// from Find, so none may be kept across it.
void Deserializer::Clear() {
  SkinSheet::dictionary.clear();
  ShopSheet::dictionary.clear();
  LuckyWheelSheet::dictionary.clear();
  BoosterSheet::dictionary.clear();
  GiftSheet::dictionary.clear();
}

}  // namespace Tavro
