// Device facts and the device id made once per installation.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "sdk/config/Sha1.h"
#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "tests/sdk/config/ConfigTestSupport.h"

namespace Testing {
using namespace Zorvin;
namespace {

using Testing::SdkConfigTest;

TEST(Sha1, MatchesTheStandardTestVectors) {
  EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

class ZDeviceInfoRepoTest : public SdkConfigTest {};

TEST_F(ZDeviceInfoRepoTest, FactsComeFromThePlatformLowerCased) {
  auto& p = eng::Application::platform();
  p.applicationId = "Com.Tavro.Game";
  p.productName = "Tavro";
  p.version = "1.2.3-RC";
  p.os = "Linux 6.1 Debian";
  p.deviceModel = "Desktop";
  p.cpu = "AMD Ryzen 7";
  p.gpu = "Mesa Intel(R) UHD";
  p.screenWidth = 1920;
  p.screenHeight = 1080;
  p.screenDpi = 110.5f;
  p.systemLanguage = "English";
  EXPECT_EQ(ZDeviceInfoRepo::PackageName(), "com.tavro.game");
  EXPECT_EQ(ZDeviceInfoRepo::GameName(), "tavro");
  EXPECT_EQ(ZDeviceInfoRepo::Platform(), "android");
  EXPECT_EQ(ZDeviceInfoRepo::AppVersion(), "1.2.3-rc");
  EXPECT_EQ(ZDeviceInfoRepo::SdkCoreVersion(), "2.2.4");
  EXPECT_EQ(ZDeviceInfoRepo::DeviceOs(), "linux 6.1 debian");
  EXPECT_EQ(ZDeviceInfoRepo::DeviceModel(), "desktop");
  EXPECT_EQ(ZDeviceInfoRepo::DeviceCpu(), "amd ryzen 7");
  EXPECT_EQ(ZDeviceInfoRepo::DeviceGpu(), "mesa intel(r) uhd");
  EXPECT_EQ(ZDeviceInfoRepo::ScreenWidth(), 1920);
  EXPECT_EQ(ZDeviceInfoRepo::ScreenHeight(), 1080);
  EXPECT_FLOAT_EQ(ZDeviceInfoRepo::ScreenDpi(), 110.5f);
  EXPECT_EQ(ZDeviceInfoRepo::Language(), "English");
  EXPECT_FALSE(ZDeviceInfoRepo::DeviceName().empty());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "ZDeviceInfoRepo init complete"));
}

TEST_F(ZDeviceInfoRepoTest, DeviceIdIsTheSaltedHashOfTheMachineIdentityNeverTheRawOne) {
  auto& p = eng::Application::platform();
  const std::string id = ZDeviceInfoRepo::GetDeviceId();
  EXPECT_EQ(id, Sha1Hex(p.applicationId + ":" + p.machineId));
  EXPECT_EQ(id.find(p.machineId), std::string::npos);

  p.applicationId = "com.other.game";
  EXPECT_NE(ZDeviceInfoRepo::GetDeviceId(), id) << "another application on the same machine gets another id";
}

TEST_F(ZDeviceInfoRepoTest, UnusableMachineIdentitiesFallBackToTheDeviceFactsHash) {
  auto& p = eng::Application::platform();
  for (const char* unusable : {"", "unknown", "UNKNOWN", "abc"}) {
    p.machineId = unusable;
    EXPECT_EQ(ZDeviceInfoRepo::GetDeviceId(), ZDeviceInfoRepo::CreateUniqueString()) << '"' << unusable << '"';
  }
  p.gpu = "";
  EXPECT_EQ(ZDeviceInfoRepo::CreateUniqueString(), Sha1Hex(p.deviceModel + "Desktop" + "" + "Null"));
  EXPECT_FALSE(ZDeviceInfoRepo::IsUnusableId("abcd"));
}

TEST_F(ZDeviceInfoRepoTest, DeviceIdIsStoredOnceAndSurvivesAChangedMachineIdentity) {
  const std::string first = ZDeviceInfoRepo::DeviceId();
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::string>(ZDeviceInfoRepo::kDeviceIdKey, ""), first);

  eng::Application::platform().machineId = "a-completely-different-machine-id";
  SimulateRestart();
  ZDeviceInfoRepo::Init();
  EXPECT_EQ(ZDeviceInfoRepo::DeviceId(), first);
}

TEST_F(ZDeviceInfoRepoTest, AnUnreadableOrEmptyStoredIdIsReplacedOnceByANewOne) {
  for (const char* stored : {"12345", "{\"id\":1}", "\"\""}) {
    SCOPED_TRACE(stored);
    ZDataPool::Instance().cache.Set(ZDeviceInfoRepo::kDeviceIdKey, std::string(stored));
    SimulateRestart();
    const std::string id = ZDeviceInfoRepo::DeviceId();
    EXPECT_EQ(id, ZDeviceInfoRepo::GetDeviceId());
    EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::string>(ZDeviceInfoRepo::kDeviceIdKey, ""), id);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "a new one is made")) << log.All();
  }
}

}  // namespace
}  // namespace Testing
