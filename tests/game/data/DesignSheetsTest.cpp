// Design sheets: reading the asset, filing by id, repeated ids, and the shipped content.
#include <gtest/gtest.h>

#include "engine/res/AssetError.h"
#include "engine/res/Resources.h"
#include "game/data/DesignSheets.h"

namespace Testing {
using namespace Tavro;
namespace {

// Checks the design sheets in two stages: FromJsonText turns text into a set of records and
// refuses malformed input, then Deserialize files the records by id into one table per sheet. The
// tables are shared by the whole process, so they are cleared before and after each test. Most
// tests use inline JSON and compare the file, record, field and problem carried by the error; the
// last one loads the shipped asset and checks its content rules.
class Sheets : public ::testing::Test {
 protected:
  void SetUp() override { Deserializer::Clear(); }
  void TearDown() override { Deserializer::Clear(); }
};

TEST_F(Sheets, RecordsAreFiledByIdInEveryTable) {
  auto set = SerializableSet::FromJsonText(R"({
    "Skin": [{"id": 0, "skinName": "Pim", "starsToUnlock": 0}, {"id": 2, "skinName": "Frost", "numberOfAdsToUnlock": 3, "coinPrice": 900}],
    "Shop": [{"id": 0, "powerUpQuantity": 1, "powerUpCoinPrice": 200, "fireballQuantity": 5, "fireballCoinPrice": 150}],
    "LuckyWheel": [{"id": 4, "itemType": 3, "itemName": "Coins", "rate": 0.5, "quantity": 60}],
    "Booster": [{"id": 1, "boosterType": 0, "boosterName": "Fire pack", "quantity": 10, "price": 250}],
    "Gift": [{"id": 0, "itemType": 0, "itemName": "Mushroom", "quantity": 1}]})",
                                           "inline.json");
  Deserializer::Deserialize(set);
  EXPECT_EQ(SkinSheet::GetDictionary().size(), 2u);
  EXPECT_EQ(SkinSheet::Get(2).skinName, "Frost");
  EXPECT_EQ(SkinSheet::Get(2).numberOfAdsToUnlock, 3);
  EXPECT_EQ(ShopSheet::Get(0).fireballQuantity, 5);
  EXPECT_FLOAT_EQ(LuckyWheelSheet::Get(4).rate, 0.5f);
  EXPECT_EQ(BoosterSheet::Get(1).price, 250);
  EXPECT_EQ(GiftSheet::Get(0).quantity, 1);
  // The skin ids are 0 and 2, so id 1 is a gap: Get throws for it, while Find returns null and
  // lets the caller decide.
  EXPECT_THROW(SkinSheet::Get(1), SheetError);
  EXPECT_EQ(SkinSheet::Find(1), nullptr);
}

// Sheets are filed in the order Skin, Shop, LuckyWheel, Booster, Gift, and an error does not roll
// back what is already filed.
TEST_F(Sheets, RepeatedIdStopsLoadingNamingFileSheetRecordAndId) {
  auto set = SerializableSet::FromJsonText(R"({
    "Skin": [{"id": 0}, {"id": 1}],
    "Shop": [{"id": 0}],
    "LuckyWheel": [{"id": 0}, {"id": 7}, {"id": 7}, {"id": 8}],
    "Booster": [{"id": 0}],
    "Gift": [{"id": 0}]})",
                                           "dup.json");
  try {
    Deserializer::Deserialize(set);
    FAIL() << "a repeated id must stop the loading";
  } catch (const SheetError& e) {
    EXPECT_EQ(e.file(), "dup.json");
    // Records are counted from 0, so record 2 is the second one with id 7.
    EXPECT_EQ(e.object(), "sheet 'LuckyWheel' record 2");
    EXPECT_EQ(e.field(), "id");
    EXPECT_NE(e.problem().find("id 7 appears more than once"), std::string::npos) << e.what();
  }
  EXPECT_EQ(SkinSheet::GetDictionary().size(), 2u);
  EXPECT_EQ(ShopSheet::GetDictionary().size(), 1u);
  // Ids 0 and 7 were filed before the repeat stopped the loop; id 8 and the two later sheets were
  // not reached.
  EXPECT_EQ(LuckyWheelSheet::GetDictionary().size(), 2u) << "tables keep what was filed before the fault";
  EXPECT_TRUE(BoosterSheet::GetDictionary().empty());
  EXPECT_TRUE(GiftSheet::GetDictionary().empty());
}

// Each case breaks one rule, and an empty object or field means the error names none. The numbers
// sit just past a limit: 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, 1e39 fits a
// double but not a float, and 1e400 does not even fit a double, so it already fails as JSON.
TEST_F(Sheets, MalformedAssetsAreAssetErrorsNamingFileRecordAndField) {
  struct Case {
    const char* text;
    const char* object;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {"{", "", "", "not JSON"},
      {R"({"Skins": []})", "sheet 'Skins'", "", "unknown sheet"},
      {R"({"Skin": {}})", "sheet 'Skin'", "", "expected a list of records"},
      {R"({"Skin": [{"id": 0}, 3]})", "sheet 'Skin' record 1", "", "expected an object"},
      {R"({"Gift": [{"id": 0}, {"itemType": 1}]})", "sheet 'Gift' record 1", "id", "missing"},
      {R"({"Shop": [{"id": 0, "powerUpCoinPrice": "cheap"}]})", "sheet 'Shop' record 0", "powerUpCoinPrice",
       "expected an integer, found string"},
      {R"({"LuckyWheel": [{"id": 0, "rate": true}]})", "sheet 'LuckyWheel' record 0", "rate", "expected a number"},
      {R"({"Skin": [{"id": 0, "skinName": 4}]})", "sheet 'Skin' record 0", "skinName", "expected a text"},
      {R"({"Booster": [{"id": 0, "prise": 3}]})", "sheet 'Booster' record 0", "prise", "unknown key"},
      {R"({"Shop": [{"id": 0, "powerUpCoinPrice": 4294967297}]})", "sheet 'Shop' record 0", "powerUpCoinPrice",
       "within 32 bits"},
      {R"({"Shop": [{"id": 0, "powerUpCoinPrice": -4294967297}]})", "sheet 'Shop' record 0", "powerUpCoinPrice",
       "within 32 bits"},
      {R"({"LuckyWheel": [{"id": 0, "rate": 1e39}]})", "sheet 'LuckyWheel' record 0", "rate", "a finite number"},
      {R"({"LuckyWheel": [{"id": 0, "rate": 1e400}]})", "", "", "not JSON"},
  };
  for (const auto& c : cases) {
    try {
      SerializableSet::FromJsonText(c.text, "bad.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const eng::AssetError& e) {
      EXPECT_EQ(e.file(), "bad.json") << e.what();
      EXPECT_EQ(e.object(), c.object) << e.what();
      EXPECT_EQ(e.field(), c.field) << e.what();
      // File, object and field must match exactly, but the problem only has to contain the phrase,
      // so its wording can grow.
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(SerializableSet::Load("Sheets/NoSuchSheet"), SheetError);
}

TEST_F(Sheets, AFileNestedTooDeepIsRefusedWithoutParsingIt) {
  // 100,000 levels would overflow the stack of a recursive reader; the bound refuses it first.
  const std::string deep = R"({"Skin": [{"id": 0, "skinName": )" + std::string(100000, '[') + "]}]}";
  try {
    SerializableSet::FromJsonText(deep, "deep.json");
    ADD_FAILURE() << "accepted a file nested 100,000 levels deep";
  } catch (const eng::AssetError& e) {
    EXPECT_EQ(e.file(), "deep.json");
    EXPECT_NE(e.problem().find("nested deeper than"), std::string::npos) << e.what();
  }
}

// A price of 1.5 is not an integer, so FromJsonText throws before there is a set to file. The
// sound skin 0 and gift 0 are lost with it, and the tables stay empty.
TEST_F(Sheets, OneBadRecordRefusesTheFileAndFilesNothing) {
  EXPECT_THROW(SerializableSet::FromJsonText(
                   R"({"Skin": [{"id": 0, "skinName": "Tavi"}, {"id": 1, "coinPrice": 1.5}], "Gift": [{"id": 0}]})",
                   "one-bad.json"),
               SheetError);
  EXPECT_TRUE(SkinSheet::GetDictionary().empty());
  EXPECT_TRUE(GiftSheet::GetDictionary().empty());
}

TEST_F(Sheets, ShippedAssetHoldsTheGamesContent) {
  // The roots must be set before Load, which looks the asset up by its resource name.
  eng::Resources::SetRoots({TAVRO_SOURCE_DIR "/assets/resources"});
  Deserializer::Deserialize(SerializableSet::Load("Sheets/DesignSheets"));
  const auto& skins = SkinSheet::GetDictionary();
  ASSERT_GE(skins.size(), 8u);
  int byStars = 0, byAds = 0;
  // Looking up each id from 0 to size - 1 proves there are no gaps: with 8 skins, a missing id 5
  // would mean some id is 8 or more, and Find(5) would return null.
  for (int id = 0; id < static_cast<int>(skins.size()); ++id) {
    ASSERT_NE(SkinSheet::Find(id), nullptr) << "skin ids run from 0 without gaps";
    const SkinSheet& s = SkinSheet::Get(id);
    EXPECT_FALSE(s.skinName.empty());
    // Skin 0 is owned from the start, so it belongs to neither way of unlocking.
    if (id == 0) continue;
    // A skin unlocked by ads must also have a coin price; a skin without an ad count must ask for
    // stars, at most the 240 that the game has in total.
    if (s.numberOfAdsToUnlock > 0) {
      ++byAds;
      EXPECT_GT(s.coinPrice, 0) << s.skinName;
    } else {
      ++byStars;
      EXPECT_GT(s.starsToUnlock, 0) << s.skinName;
      EXPECT_LE(s.starsToUnlock, 240) << s.skinName;
    }
  }
  EXPECT_GT(byStars, 0);
  EXPECT_GT(byAds, 0);
  EXPECT_EQ(SkinSheet::Get(0).starsToUnlock, 0);
  EXPECT_NE(ShopSheet::Find(0), nullptr);
  EXPECT_FALSE(BoosterSheet::GetDictionary().empty());
  ASSERT_EQ(GiftSheet::GetDictionary().size(), 7u);
  for (int id = 0; id < 7; ++id) ASSERT_NE(GiftSheet::Find(id), nullptr);
  ASSERT_EQ(LuckyWheelSheet::GetDictionary().size(), 12u);
  for (const auto& [id, g] : GiftSheet::GetDictionary()) {
    // Item type 2 is not accepted for gifts, nor for the wheel prizes below.
    EXPECT_TRUE(g.itemType == 0 || g.itemType == 1 || g.itemType == 3) << "gift " << id;
    EXPECT_GT(g.quantity, 0);
  }
  for (const auto& [id, w] : LuckyWheelSheet::GetDictionary()) {
    EXPECT_TRUE(w.itemType == 0 || w.itemType == 1 || w.itemType == 3) << "prize " << id;
    EXPECT_GT(w.quantity, 0);
    EXPECT_FALSE(w.itemName.empty());
  }
}

}  // namespace
}  // namespace Testing
