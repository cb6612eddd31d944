// JSON conventions: the date format, "$type" names through the registry, strict scalar reads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sdk/core/Data/JsonUtil.h"

using namespace Zorvin;

namespace {
// The virtual destructor makes the type polymorphic, which the dynamic_casts below need and which
// lets a shared_ptr<Message> stand for either derived message.
struct Message {
  virtual ~Message() = default;
  std::int64_t createdTime = 0;
};
struct LevelMessage : Message {
  int level = 0;
  std::optional<std::string> note;
  // The inherited createdTime is listed beside the record's own fields. The order here is the
  // order of the members in the expected text below.
  ZORVIN_JSON_RECORD(LevelMessage, createdTime, level, note)
};
struct AdMessage : Message {
  std::string where;
  ZORVIN_JSON_RECORD(AdMessage, createdTime, where)
};
struct Envelope {
  std::vector<std::shared_ptr<Message>> items;
  std::shared_ptr<Message> last;
  ZORVIN_JSON_RECORD(Envelope, items, last)
};
}  // namespace

TEST(JsonUtil, DatesUseTheLocalTimeWithItsOffsetAtSecondPrecision) {
  DateTime d = DateTime::Parse("2024-03-05 14:07:09+01:00");
  // 14:07:09 at +01:00 is 13:07:09 UTC, which is 1,709,644,029 seconds after the epoch.
  EXPECT_EQ(d.ToUnixMillis(), 1709644029000);
  EXPECT_EQ(d.ToString(), "2024-03-05 14:07:09+01:00");
  EXPECT_EQ(d.ToUtc().ToString(), "2024-03-05 13:07:09+00:00");
  EXPECT_EQ(JsonUtil::ToJson(d), "\"2024-03-05 14:07:09+01:00\"");
  // 08:07:09 at -05:00 is also 13:07:09 UTC, so dates written with different offsets compare equal
  // when they name the same instant.
  EXPECT_EQ(JsonUtil::FromJson<DateTime>("\"2024-03-05 08:07:09-05:00\""), d);
  // The trailing 999 ms are cut off, not rounded up to second 10. With false the result is in UTC.
  EXPECT_EQ(DateTime::FromUnixMillis(1709644029999, false).ToString(), "2024-03-05 13:07:09+00:00");
  // In turn: a day that does not exist even in a leap year, a time without its offset, and text
  // that is no date.
  for (const char* bad : {"\"2024-02-30 00:00:00+00:00\"", "\"2024-03-05 14:07:09\"", "\"yesterday\""})
    EXPECT_THROW(JsonUtil::FromJson<DateTime>(bad), std::exception) << bad;
}

TEST(JsonUtil, ValuesHeldThroughABaseClassCarryTheirTypeNameFirst) {
  // The names given here become the "$type" values, so both types are registered before anything
  // is written or read through Message.
  JsonUtil::RegisterType<Message, LevelMessage>("Tests.LevelMessage");
  JsonUtil::RegisterType<Message, AdMessage>("Tests.AdMessage");
  Envelope e;
  auto level = std::make_shared<LevelMessage>();
  level->createdTime = 5;
  level->level = 3;
  auto ad = std::make_shared<AdMessage>();
  ad->where = "revive";
  e.items = {level, ad};
  std::string text = JsonUtil::ToJson(e);
  // Empty values are written out as null instead of being left out, both for the optional `note`
  // and for the pointer `last`.
  EXPECT_EQ(text, R"({"items":[{"$type":"Tests.LevelMessage","createdTime":5,"level":3,"note":null},)"
                  R"({"$type":"Tests.AdMessage","createdTime":0,"where":"revive"}],"last":null})");
  auto back = JsonUtil::FromJson<Envelope>(text);
  ASSERT_EQ(back.items.size(), 2u);
  // The cast succeeds only if reading built a real LevelMessage and not a bare Message.
  auto* l = dynamic_cast<LevelMessage*>(back.items[0].get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->level, 3);
  EXPECT_EQ(l->createdTime, 5);
  ASSERT_NE(dynamic_cast<AdMessage*>(back.items[1].get()), nullptr);
  EXPECT_EQ(back.last, nullptr);
  // An unknown name or a missing one is an error, not a silently wrong object.
  EXPECT_THROW(JsonUtil::FromJson<Envelope>(R"({"items":[{"$type":"Nope"}],"last":null})"), std::exception);
  EXPECT_THROW(JsonUtil::FromJson<Envelope>(R"({"items":[{"level":1}],"last":null})"), std::exception);
}

TEST(JsonUtil, ScalarsAreReadStrictly) {
  EXPECT_EQ(JsonUtil::FromJson<int>("5"), 5);
  EXPECT_EQ(JsonUtil::FromJson<std::int64_t>("1700000000000"), 1700000000000);
  // A whole number is accepted where a double is wanted; the reverse, "5.5" as an int, is refused
  // below.
  EXPECT_EQ(JsonUtil::FromJson<double>("5"), 5.0);
  EXPECT_EQ(JsonUtil::FromJson<std::optional<int>>("null"), std::nullopt);
  EXPECT_EQ(JsonUtil::FromJson<bool>("true"), true);
  struct Bad {
    const char* text;
    const char* why;
  };
  // 4294967296 is 2^32, which would become 0 if it were cut to 32 bits. "5 6" starts with a valid
  // number, so the whole text has to be consumed. Null is refused here although optional<int>
  // accepts it above.
  for (const Bad& b : {Bad{"5.5", "fraction"}, Bad{"true", "bool"}, Bad{"\"5\"", "string"}, Bad{"4294967296", "range"},
                       Bad{"null", "null"}, Bad{"5 6", "trailing"}, Bad{"", "empty"}}) {
    EXPECT_THROW(JsonUtil::FromJson<int>(b.text), JsonReadException) << b.why;
  }
  EXPECT_THROW(JsonUtil::FromJson<bool>("1"), JsonReadException);
  EXPECT_THROW(JsonUtil::FromJson<std::string>("5"), JsonReadException);
  // Checks the wording, which must name both the expected and the found kind; that a string is
  // refused at all is covered by the "\"5\"" row above.
  try {
    JsonUtil::FromJson<int>("\"abc\"");
  } catch (const JsonReadException& e) {
    EXPECT_NE(std::string(e.what()).find("expected a whole number, found a string"), std::string::npos) << e.what();
  }
}
