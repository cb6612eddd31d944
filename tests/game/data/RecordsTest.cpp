// JSON forms of the saved records: key order, no spaces, tolerant reading, unreadable texts.
#include <gtest/gtest.h>

#include "game/data/GameRecords.h"
#include "game/data/LeaderBoardData.h"

namespace Testing {
using namespace Tavro;
namespace {

// Turns the saved records into JSON text and back, and checks the rules of the in-memory skin
// collection and the rival generators. ReadRecord returns a status, a value and an error text
// together; the value starts as a default record, so missing keys and failed reads both leave
// defaults behind. The exact texts matter because they are the stored format. No test here needs a
// world or a settings store.
TEST(Records, WriteKeysInDeclarationOrderWithoutSpaces) {
  EXPECT_EQ(ToJsonText(Resource{}), R"({"coin":100,"fireball":0,"mushroom":0,"currentLevel":0})");
  EXPECT_EQ(ToJsonText(Level{120, 3}), R"({"point":120,"numberOfStarsGot":3})");
  SkinCollection c;
  c.currentSkin = 1;
  c.skins = {{0, true}, {2, false}};
  EXPECT_EQ(ToJsonText(c),
            R"({"currentSkin":1,"skins":[{"adsReached":0,"isUnlock":true},{"adsReached":2,"isUnlock":false}]})");
  EXPECT_EQ(ToJsonText(Gift{4}), R"({"currentGift":4})");
  FakeBoardData board;
  board.datas.emplace_back("Pim", 300);
  EXPECT_EQ(ToJsonText(board), R"({"datas":[{"avatar":0,"name":"Pim","score":300}]})");
}

TEST(Records, ReadingKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
  // Coin is absent and must stay at its default of 100, not drop to 0; the unknown key must not
  // make the read fail.
  auto r = ReadRecord<Resource>(R"({"fireball":7,"extra":"x","currentLevel":3})");
  ASSERT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.value.coin, 100);
  EXPECT_EQ(r.value.fireball, 7);
  EXPECT_EQ(r.value.currentLevel, 3);

  auto old = ReadRecord<OldGameProcess>(R"({"coin":5,"levels":[{"point":10},{"numberOfStarsGot":2}]})");
  ASSERT_EQ(old.status, ReadStatus::Ok);
  ASSERT_EQ(old.value.levels.size(), 2u);
  EXPECT_EQ(old.value.levels[0].point, 10);
  EXPECT_EQ(old.value.levels[1].numberOfStarsGot, 2);
}

TEST(Records, EmptyOrNullTextIsNothingAndBrokenTextIsUnreadable) {
  struct Case {
    const char* text;
    ReadStatus status;
  };
  // Only empty text and a bare null count as nothing stored. The rest are refused for being cut
  // short, having an array at the root, or holding a string, a fraction or a number too large for
  // an int. The last value is the largest unsigned 64-bit number, which a careless narrowing would
  // turn into -1.
  const Case cases[] = {
      {"", ReadStatus::Nothing},
      {"null", ReadStatus::Nothing},
      {"{\"coin\":", ReadStatus::Unreadable},
      {"[1,2]", ReadStatus::Unreadable},
      {"{\"coin\":\"many\"}", ReadStatus::Unreadable},
      {"{\"coin\":1.5}", ReadStatus::Unreadable},
      {"{\"coin\":99999999999}", ReadStatus::Unreadable},
      {"{\"coin\":18446744073709551615}", ReadStatus::Unreadable},
  };
  // A stored text nested far deeper than any record is refused before a recursive reader sees it.
  const std::string deep = "{\"coin\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  auto nested = ReadRecord<Resource>(deep);
  EXPECT_EQ(nested.status, ReadStatus::Unreadable);
  // The array would be refused as a coin value anyway, so the message has to show that the depth
  // limit was what stopped it.
  EXPECT_NE(nested.error.find("nested deeper than"), std::string::npos) << nested.error;
  for (const auto& c : cases) {
    auto r = ReadRecord<Resource>(c.text);
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_EQ(r.value.coin, 100) << "a failed read leaves the fresh record: " << c.text;
    if (c.status == ReadStatus::Unreadable) {
      EXPECT_FALSE(r.error.empty());
    }
  }
  // The number 1 is not accepted for a boolean, and the error gives the path down to the list
  // index.
  auto skins = ReadRecord<SkinCollection>(R"({"skins":[{"isUnlock":1}]})");
  EXPECT_EQ(skins.status, ReadStatus::Unreadable);
  EXPECT_NE(skins.error.find("skins[0].isUnlock"), std::string::npos) << skins.error;
}

TEST(Records, SkinCollectionGuardsIdsAndOnlyGrows) {
  SkinCollection c;
  // Valid ids are now 0 to 2, so 3 is the first id past the end and must be ignored like -1.
  c.InitListIfNeeded(3);
  ASSERT_EQ(c.skins.size(), 3u);
  c.UnlockSkin(2);
  c.IncreaseAdsReached(1);
  c.IncreaseAdsReached(1);
  c.UnlockSkin(3);
  c.IncreaseAdsReached(-1);
  c.SetCurrentSkin(5);
  EXPECT_EQ(c.currentSkin, 0);
  c.SetCurrentSkin(2);
  EXPECT_EQ(c.currentSkin, 2);
  EXPECT_TRUE(c.IsSkinUnlocked(2));
  EXPECT_FALSE(c.IsSkinUnlocked(3));
  EXPECT_EQ(c.GetAdsReached(1), 2);
  EXPECT_EQ(c.GetAdsReached(7), 0);
  // Growing appends locked skins and leaves the unlocks and ad counts of earlier ids as they were.
  c.InitListIfNeeded(5);
  EXPECT_EQ(c.skins.size(), 5u);
  EXPECT_FALSE(c.skins[4].isUnlock);
  c.InitListIfNeeded(2);
  EXPECT_EQ(c.skins.size(), 5u) << "a shorter table never cuts the collection";
  EXPECT_TRUE(c.IsSkinUnlocked(2));
  c.InitListIfNeeded(0);
  EXPECT_EQ(c.skins.size(), 5u) << "nor does an empty one";
  EXPECT_EQ(c.GetAdsReached(1), 2);
}

TEST(LeaderBoardGenerators, NamesAndScoresFollowTheirTables) {
  const auto& names = NameGenerator::FirstNames();
  EXPECT_STREQ(names[0], "Noah");
  EXPECT_STREQ(names[9], "Benjamin");
  // An array with fewer initialisers than its size ends in null pointers, so null is checked as
  // well as empty text.
  for (const char* n : names) ASSERT_TRUE(n && *n) << "every one of the 285 entries is a name";

  EXPECT_EQ(ScoreGenerator::RangeOf(0), std::make_pair(1000, 3100));
  EXPECT_EQ(ScoreGenerator::RangeOf(4), std::make_pair(2000, 4000));
  EXPECT_EQ(ScoreGenerator::RangeOf(19), std::make_pair(3000, 6000));
  EXPECT_EQ(ScoreGenerator::RangeOf(30), std::make_pair(4000, 7000));
  EXPECT_EQ(ScoreGenerator::RangeOf(38), std::make_pair(4000, 8000));
  EXPECT_EQ(ScoreGenerator::RangeOf(60), std::make_pair(4000, 9000));
  for (int i = 0; i < 500; ++i) {
    const int s = ScoreGenerator::GetScore(60);
    ASSERT_GE(s, 4000);
    // The range for 60 is 4000 to 9000 with the upper end excluded; in steps of 100 the highest
    // score is 8900.
    ASSERT_LE(s, 8900);
    ASSERT_EQ(s % 100, 0);
    FakePlayerData rival(3);
    ASSERT_GE(rival.avatar, 0);
    ASSERT_LE(rival.avatar, 11);
    ASSERT_GE(rival.score, 2000);
    ASSERT_LT(rival.score, 4000);
    // A given score is kept as it is, without rounding to hundreds, and this constructor draws
    // avatars only up to 9 where the other may reach 11.
    FakePlayerData withScore(3, 1234);
    ASSERT_LE(withScore.avatar, 9);
    ASSERT_EQ(withScore.score, 1234);
  }
}

}  // namespace
}  // namespace Testing
