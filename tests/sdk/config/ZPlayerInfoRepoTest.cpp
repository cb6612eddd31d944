// The player's history kept in the data pool.
#include <gtest/gtest.h>

#include <thread>

#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "tests/sdk/config/ConfigTestSupport.h"

namespace Testing {
using namespace Zorvin;
namespace {

using namespace std::chrono_literals;
using Testing::FakeClock;
using Testing::SdkConfigTest;

class ZPlayerInfoRepoTest : public SdkConfigTest {};

TEST_F(ZPlayerInfoRepoTest, FirstRunStoresTheStartAndCountsTheFirstSession) {
  eng::Application::platform().version = "1.0.0";
  EXPECT_EQ(ZPlayerInfoRepo::FirstLogInMillis(), FakeClock::kStartMillis);
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::int64_t>("CREATE_DATE", 0), FakeClock::kStartMillis);
  EXPECT_EQ(ZPlayerInfoRepo::ActiveDays(), 0);
  EXPECT_EQ(ZPlayerInfoRepo::SessionId(), 1);
  EXPECT_EQ(ZPlayerInfoRepo::SessionId(), 1) << "constant for the process";
  EXPECT_EQ(ZPlayerInfoRepo::InstallVersion(), "1.0.0");
  EXPECT_EQ(ZPlayerInfoRepo::AccountID(), ZDeviceInfoRepo::DeviceId());
  EXPECT_EQ(ZPlayerInfoRepo::FirstLoginDate(), std::chrono::year_month_day(std::chrono::year(2026) / 3 / 10));
}

TEST_F(ZPlayerInfoRepoTest, LaterProcessesCountSessionsAndKeepTheFirstValues) {
  eng::Application::platform().version = "1.0.0";
  ZPlayerInfoRepo::SessionId();
  ZPlayerInfoRepo::ActiveDays();
  ZPlayerInfoRepo::InstallVersion();

  // 1. Same day, new process: the session counts up, active days stay.
  clock.Advance(2h);
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::SessionId(), 2);
  EXPECT_EQ(ZPlayerInfoRepo::ActiveDays(), 0);

  // 2. Three days later with a new version: first login and install version are the first run's.
  clock.Advance(72h);
  eng::Application::platform().version = "1.1.0";
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::SessionId(), 3);
  EXPECT_EQ(ZPlayerInfoRepo::FirstLogInMillis(), FakeClock::kStartMillis);
  EXPECT_EQ(ZPlayerInfoRepo::InstallVersion(), "1.0.0");
  EXPECT_EQ(ZPlayerInfoRepo::ActiveDays(), 0) << "stored by the first read; the retention service raises it";
}

TEST_F(ZPlayerInfoRepoTest, ActiveDaysDefaultIsWholeDaysSinceTheFirstLoginDate) {
  ZDataPool::Instance().Save<std::int64_t>("CREATE_DATE", FakeClock::kStartMillis - 5 * 86'400'000LL);
  EXPECT_EQ(ZPlayerInfoRepo::ActiveDays(), 5);
  ZPlayerInfoRepo::SetActiveDays(6);
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::ActiveDays(), 6);
}

TEST_F(ZPlayerInfoRepoTest, MaxPassedLevelOnlyGrows) {
  ZPlayerInfoRepo::SetMaxPassedLevel(5);
  ZPlayerInfoRepo::SetMaxPassedLevel(3);
  EXPECT_EQ(ZPlayerInfoRepo::MaxPassedLevel(), 5);
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::MaxPassedLevel(), 5);
}

TEST_F(ZPlayerInfoRepoTest, AdCountsIncrementInPoolAndCacheWithoutLosingConcurrentIncrements) {
  const std::string key = ZPlayerInfoRepo::Ad::KeyOf(AdType::Interstitial);
  EXPECT_EQ(key, "Analytic_SDK_Data_Interstitial_Ad_Count");
  EXPECT_EQ(ZPlayerInfoRepo::Ad::IncrementAdCount(AdType::Interstitial), 1);
  EXPECT_EQ(ZPlayerInfoRepo::Ad::IncrementAdCount(AdType::Interstitial), 2);
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<int>(key, 0), 2);
  EXPECT_EQ(ZPlayerInfoRepo::Ad::AdCountOf(AdType::Reward), 0);

  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 50; ++i) ZPlayerInfoRepo::Ad::IncrementAdCount(AdType::Reward);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ZPlayerInfoRepo::Ad::AdCountOf(AdType::Reward), 400);
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::Ad::AdCountOf(AdType::Reward), 400);
}

TEST_F(ZPlayerInfoRepoTest, InAppLtvIsTheCurrencyWithMostPurchases) {
  EXPECT_EQ(ZPlayerInfoRepo::InApp::InAppLtv(), (InAppData{0, "unknown", 0, 0}));
  ZPlayerInfoRepo::InApp::Update(4.99, "USD");
  ZPlayerInfoRepo::InApp::Update(1.5, "EUR");
  ZPlayerInfoRepo::InApp::Update(2.5, "EUR");
  EXPECT_EQ(ZPlayerInfoRepo::InApp::InAppLtv(), (InAppData{2, "EUR", 2.5, 4.0}));
  ZPlayerInfoRepo::InApp::Update(0.99, "USD");
  EXPECT_EQ(ZPlayerInfoRepo::InApp::InAppLtv().isoCurrencyCode, "USD") << "equal counts keep the earlier entry";
  SimulateRestart();
  auto stored = ZPlayerInfoRepo::InApp::InAppDataByCurrency();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.at("EUR"), (InAppData{2, "EUR", 2.5, 4.0}));
}

TEST_F(ZPlayerInfoRepoTest, FirstPurchaseFieldsAreNoneUntilSetAndThenKeptInUtc) {
  EXPECT_FALSE(ZPlayerInfoRepo::InApp::FirstInAppLv());
  EXPECT_FALSE(ZPlayerInfoRepo::InApp::FirstInAppDate());
  EXPECT_FALSE(ZPlayerInfoRepo::InApp::FirstInAppDateStr());
  ZPlayerInfoRepo::InApp::SetFirstInAppLv(7);
  ZPlayerInfoRepo::InApp::SetFirstInAppDate(DateTime::FromUnixMillis(FakeClock::kStartMillis, true));
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::InApp::FirstInAppLv(), 7);
  ASSERT_TRUE(ZPlayerInfoRepo::InApp::FirstInAppDate());
  EXPECT_EQ(ZPlayerInfoRepo::InApp::FirstInAppDate()->offsetMinutes, 0);
  EXPECT_EQ(ZPlayerInfoRepo::InApp::FirstInAppDateStr(), "2026-03-10");
}

TEST_F(ZPlayerInfoRepoTest, AdLtvAndSelfDefinedPropertiesPersist) {
  EXPECT_FALSE(ZPlayerInfoRepo::Ad::AdLtv());
  ZPlayerInfoRepo::Ad::SetAdLtv(0.125);
  ZPlayerInfoRepo::SelfDefine::AddProperties(OrderedJson{{"a", 1}});
  ZPlayerInfoRepo::SelfDefine::AddProperties(OrderedJson{{"b", 2}});
  ZPlayerInfoRepo::SelfDefine::AddProperties(OrderedJson{{"a", "x"}});
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::Ad::AdLtv(), 0.125);
  EXPECT_EQ(ZPlayerInfoRepo::SelfDefine::Properties().dump(), R"({"a":"x","b":2})");
}

TEST_F(ZPlayerInfoRepoTest, UnreadableStoredValuesFallBackToDefaults) {
  ZDataPool::Instance().cache.Set(ZPlayerInfoRepo::kMaxLevelKey, "\"not a number\"");
  ZDataPool::Instance().cache.Set(ZPlayerInfoRepo::InApp::kLtvKey, "[1,2]");
  // A stored value of the wrong shape is the pool's read error, as every pool read documents.
  EXPECT_THROW((ZDataPool::Instance().ComputeIfAbsent<InAppDataMap>(ZPlayerInfoRepo::InApp::kLtvKey,
                                                                    [] { return InAppDataMap{}; })),
               JsonReadException);
  EXPECT_EQ(ZPlayerInfoRepo::MaxPassedLevel(), 0);
  EXPECT_EQ(ZPlayerInfoRepo::InApp::InAppLtv().isoCurrencyCode, "unknown");
  ZPlayerInfoRepo::SetMaxPassedLevel(2);
  SimulateRestart();
  EXPECT_EQ(ZPlayerInfoRepo::MaxPassedLevel(), 2);
}

}  // namespace
}  // namespace Testing
