// The config download as the SDK's start-up step, in a running World: start-up waits for it, never
// fails because of it, and the update event reaches the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZConfigInit.h"
#include "sdk/config/ZorvinConfig.h"
#include "sdk/core/Core/ZorvinMain.h"
#include "tests/sdk/config/ConfigTestSupport.h"
#include "tests/sdk/config/LoopbackGateway.h"

namespace Testing {
using namespace Zorvin;
namespace {

using Testing::LoopbackGateway;
using Testing::SdkConfigTest;

struct StartupConfig : ZorvinConfig {
  bool zCoreAnalyticShouldNotSendLogToServer = false;
  int flushSeconds = 15;
  ZORVIN_CONFIG_FIELDS(zCoreAnalyticShouldNotSendLogToServer, flushSeconds)
};

class ConfigStartupTest : public SdkConfigTest {
 protected:
  void SetUp() override {
    SdkConfigTest::SetUp();
    world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
    ZConfigInit::RegisterWithSdk();
    ZThreadService::Init();
    ZAction::InitZAction();
    ZorvinMain::InitState = ExecState::NotStarted;
  }
  void TearDown() override {
    world.reset();
    eng::Application::ClearStartHooks();
    SdkConfigTest::TearDown();
  }
  // Runs frames until `done` holds; the download runs on a worker thread in real time, so the
  // bound is wall-clock time, not a frame count.
  template <class Done>
  bool RunFramesUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world->Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::unique_ptr<eng::World> world;
};

TEST_F(ConfigStartupTest, FirstRunOfflineKeepsTheDefaultsAndStartUpStillSucceeds) {
  // Without a gateway the outcome is reached on the main thread, not whenever a worker gets to it:
  // a dump taken at any frame shows the same states.
  ZConfigInit().Init();
  EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed) << "decided before any worker ran";
  ZorvinConfig::SetUpdateFromNet(ExecState::NotStarted);
  ZorvinMain::Init();
  ASSERT_TRUE(RunFramesUntil([] { return ZorvinMain::InitState != ExecState::Processing; })) << log.All();
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Succeed) << log.All();
  EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Failed);
  auto record = ZorvinConfig::Instance<StartupConfig>();
  EXPECT_FALSE(record->zCoreAnalyticShouldNotSendLogToServer);
  EXPECT_EQ(record->flushSeconds, 15);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, std::string(ZConfigInit::kTypeName) + " init complete")) << log.All();
  EXPECT_EQ(ZConfigRepo::Response(), ConfigResponse{}) << "a first run stores an empty response";
  EXPECT_TRUE(ZDataPool::Instance().HasKey(ZConfigRepo::kPoolKey));
}

TEST_F(ConfigStartupTest, ASuccessfulDownloadRaisesTheUpdateEventOnceOnTheMainThread) {
  LoopbackGateway gateway;
  gateway.Answer(200, R"({"configs":{"flushSeconds":30}})");
  ZConfigEndpoint::SetCommandLine(gateway.BaseAddress());
  int raised = 0;
  std::thread::id raisedOn;
  int flushSecondsSeen = 0;
  ZorvinConfig::OnUpdateFromNet().Add([&](const void* sender, const EventArgs&) {
    EXPECT_EQ(sender, nullptr);
    ++raised;
    raisedOn = std::this_thread::get_id();
    flushSecondsSeen = ZorvinConfig::Instance<StartupConfig>()->flushSeconds;
  });

  ZorvinMain::Init();
  ASSERT_TRUE(RunFramesUntil([&] { return raised > 0; })) << log.All();
  for (int i = 0; i < 10; ++i) world->Tick();
  EXPECT_EQ(ZorvinMain::InitState, ExecState::Succeed);
  EXPECT_EQ(ZorvinConfig::UpdateFromNet(), ExecState::Succeed);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
  EXPECT_EQ(flushSecondsSeen, 30);
  EXPECT_EQ(gateway.Bodies().size(), 1u) << "one download per start-up";
}

}  // namespace
}  // namespace Testing
