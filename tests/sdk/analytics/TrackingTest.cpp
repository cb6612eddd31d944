// Play time, retention across simulated dates, resource sums and scene changes.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/analytics/ResourceCounter.h"
#include "sdk/analytics/RetentionCheckService.h"
#include "sdk/analytics/SceneChangeLogger.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/sdk/analytics/AnalyticsTestSupport.h"

namespace Testing {
using namespace Zorvin;
namespace {

using Tracking = AnalyticsTest;

// Reads through a snapshot, so looking takes nothing out of the queue; a test can call it again
// later and compare the sizes.
std::vector<std::shared_ptr<IDataLog>> Queued() {
  std::vector<std::shared_ptr<IDataLog>> out;
  for (const auto& e : LogSendService::Instance().waitingQueue.Snapshot()) out.push_back(e.message);
  return out;
}

TEST_F(Tracking, ResourceGainsAndSpendsAreSummedPerRecordAndFlushedOnce) {
  ResourceCounter& counter = ResourceCounter::Instance();
  // The counter is one shared instance, so sums left from earlier use would be flushed together
  // with the ones made here.
  counter.countMap.Clear();
  // Four calls make three records: the two Coin gains agree in every field but the amount and
  // merge to 10 + 5 = 15, while the Coin spend differs in flow type and stays apart with 3.
  counter.Summarize(FlowType::Source, "level_end", "level_end", "Coin", 10);
  counter.Summarize(FlowType::Source, "level_end", "level_end", "Coin", 5);
  counter.Summarize(FlowType::Sink, "level_end", "level_end", "Coin", 3);
  counter.Summarize(FlowType::Source, "wheel", "wheel", "Mushroom", 1);
  counter.FlushCountMap();
  auto queued = Queued();
  ASSERT_EQ(queued.size(), 3u);
  std::map<std::string, std::int64_t> sums;
  for (const auto& q : queued) {
    auto r = std::static_pointer_cast<ZResourceLog>(q);
    // The key starts with the flow type's number, 0 for Source and 1 for Sink, so a gain and a
    // spend of the same currency and item cannot overwrite each other in the map.
    sums[std::to_string(static_cast<int>(r->flowType)) + "/" + r->currency + "/" + r->itemId] = r->amount;
  }
  EXPECT_EQ(sums, (std::map<std::string, std::int64_t>{
                      {"0/Coin/level_end", 15}, {"1/Coin/level_end", 3}, {"0/Mushroom/wheel", 1}}));
  EXPECT_EQ(counter.countMap.Count(), 0u);
  counter.FlushCountMap();
  EXPECT_EQ(Queued().size(), 3u) << "a flush with no sums sends nothing";
  // A null name and an empty one must be the same key, otherwise gains of one kind would be split
  // over two records.
  EXPECT_EQ(ResourceInfo(FlowType::Source, nullptr, "a", "Coin"), ResourceInfo(FlowType::Source, "", "a", "Coin"));
  EXPECT_NE(ResourceInfo(FlowType::Source, "a", "a", "Coin").Hash(),
            ResourceInfo(FlowType::Sink, "a", "a", "Coin").Hash());
}

TEST_F(Tracking, RetentionCountsCalendarDaysAndActiveDaysOncePerNewDay) {
  ZPlayerInfoRepo::FirstLogInMillis();  // the first run is today
  // The action queue is static and may already hold entries, so the loop compares growth since
  // this point and not the plain count.
  const std::size_t actionsBefore = ZAction::ActionQueue.Count();
  struct Run {
    // Counted from the run before, not from the first login: the last run is 0 + 3 + 24 + 72 = 99
    // hours in, which is four days and three hours, hence retention 4 with only 3 active days.
    std::chrono::hours after;
    int retention;
    int activeDays;
    std::size_t retentionMessages;
  };
  // A first run, a second run the same day, the next day, and three days later.
  const Run runs[] = {{std::chrono::hours(0), 0, 1, 1},
                      {std::chrono::hours(3), 0, 1, 1},
                      {std::chrono::hours(24), 1, 2, 2},
                      {std::chrono::hours(72), 4, 3, 3}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.retention);
    // The clock moves before the restart and Init, so that Init already sees the date of the run
    // it stands for.
    clock.Advance(run.after);
    SimulateRestart();
    RetentionCheckService::Init();
    EXPECT_EQ(RetentionCheckService::Retention(), run.retention);
    EXPECT_EQ(ZPlayerInfoRepo::ActiveDays(), run.activeDays);
    EXPECT_EQ(ZAction::ActionQueue.Count() - actionsBefore, run.retentionMessages) << "one waiting message per new day";
    EXPECT_EQ(std::make_shared<ZPropertyLog>("p", "v", 0, std::nullopt)->retentionDay, run.retention);
  }
  // The waiting retention actions: the newest one reports the day of its run, not the first login,
  // even when it goes out after midnight.
  std::vector<std::shared_ptr<ZAction>> waiting;
  std::shared_ptr<ZAction> action;
  while (ZAction::ActionQueue.TryDequeue(action)) waiting.push_back(action);
  ASSERT_FALSE(waiting.empty());
  // Taken before the clock moves on a day. An action that read the date only when invoked would
  // report the following day and fail the comparison below.
  const std::string runDay = ZTime::DateToString(DateTime::Now().Date());
  clock.Advance(std::chrono::hours(24));
  // Emptied so that the single message expected below can only come from the invoked action.
  LogSendService::Instance().waitingQueue.Clear();
  waiting.back()->Invoke();
  const auto queued = Queued();
  ASSERT_EQ(queued.size(), 1u);
  auto retention = std::dynamic_pointer_cast<ZRetentionLog>(queued[0]);
  ASSERT_TRUE(retention);
  EXPECT_EQ(retention->localDate, runDay);
  EXPECT_NE(retention->localDate, ZTime::DateToString(ZPlayerInfoRepo::FirstLoginDate()));
}

TEST_F(Tracking, AStopReportsThePlayStretchAndAContinueStartsANewOne) {
  PlayTimeCheckService::Init();
  // Stands for 100 seconds played in earlier sessions; with the 42 seconds that follow, the sum
  // must be 142.
  ZDataPool::Instance().Save<std::int64_t>(PlayTimeCheckService::kTotalKey, 100);
  PlayTimeCheckService::Continue();  // forgets a total cached by earlier messages
  clock.Advance(std::chrono::seconds(42));
  EXPECT_EQ(PlayTimeCheckService::SessionsSum(), 142);
  // Saving the total also sends the session message on a thread of its own, so the collector may
  // be read only after the wait has succeeded.
  PlayTimeCheckService::SaveTotalTime();
  ASSERT_TRUE(LogSendService::WaitForSingleSends(std::chrono::seconds(10)));
  EXPECT_EQ(log.Count("Duration from last Pause : 42"), 1) << log.All();
  EXPECT_EQ(ZDataPool::Instance().GetOrDefault<std::int64_t>(PlayTimeCheckService::kTotalKey, 0), 142);
  const auto stored = collector->Messages();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].envelope.event, "z_sdk_session_data");
  EXPECT_EQ(MapOf(stored[0])["sessionTime"], 42);
  EXPECT_EQ(MapOf(stored[0])["modeTotalTime"], 142);
  EXPECT_EQ(MapOf(stored[0])["sessionUid"], PlayTimeCheckService::SessionUid());

  // These 600 seconds fall between the stop and the continue. The new stretch counts 10 seconds
  // and the sum becomes 142 + 10 = 152; counting the pause would give 752.
  clock.Advance(std::chrono::seconds(600));  // paused
  PlayTimeCheckService::Continue();
  clock.Advance(std::chrono::seconds(10));
  EXPECT_EQ(PlayTimeCheckService::CurrentSessionTime(), 10);
  EXPECT_EQ(PlayTimeCheckService::SessionsSum(), 152) << "the paused time is not play time";
}

TEST_F(Tracking, SceneChangesBecomeFlowStepsExceptBetweenLevels) {
  eng::World world;
  SceneChangeLogger::Init();
  // Counted after the first Init, so the check holds however many other subscribers the event has.
  const std::size_t subscribers = eng::SceneManager::activeSceneChanged().count();
  SceneChangeLogger::Init();
  EXPECT_EQ(eng::SceneManager::activeSceneChanged().count(), subscribers) << "a second Init adds nothing";

  // The previous scene is static state, set here so the first change starts from a menu. That
  // change then makes Level3 the previous scene, and the step to Level4 is one between levels.
  SceneChangeLogger::oldSceneName = "Menu";
  SceneChangeLogger::OnSceneChanged("Level3");
  SceneChangeLogger::OnSceneChanged("Level4");
  auto queued = Queued();
  ASSERT_EQ(queued.size(), 2u) << "menu to level: a flow step and an event; level to level: nothing";
  auto flow = std::static_pointer_cast<ZFlowLog>(queued[0]);
  auto event = std::static_pointer_cast<ZEventLog>(queued[1]);
  EXPECT_EQ(flow->aTo, "PlayLevel");
  EXPECT_EQ(event->eventName, "Scene change");
  const Json params = Json::parse(*event->paramsStr);
  EXPECT_EQ(params["from"], flow->aFrom);
  EXPECT_EQ(params["to"], "PlayLevel");
  EXPECT_EQ(params["sessionUid"], ZFlowLog::SessionGuid());
  SceneChangeLogger::OnSceneChanged("Loading");
  // Leaving a level for a scene that is not one is reported again as a flow step and an event: 2 +
  // 2 = 4.
  EXPECT_EQ(Queued().size(), 4u);
}

}  // namespace
}  // namespace Testing
