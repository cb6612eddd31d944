// The scheduler pass and the run rules of the plain and periodic actions.
#include "sdk/core/Actions/ZAction.h"

#include "sdk/core/Actions/HttpClient.h"
#include "sdk/core/Actions/ZThreadPool.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Utils/ZTime.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

void ZAction::Schedule() { ActionQueue.Enqueue(shared_from_this()); }

void ZAction::InitZAction() {
  // The HTTP library's global set-up must happen once before any worker can make a request.
  HttpClient::GlobalInit();
  static bool subscribed = false;
  if (!subscribed) {
    subscribed = true;
    ZGameObj::OnUpdate.Add([](const void*, const EventArgs&) { RunSchedulerPass(); });
  }
  CoreLogger::Instance().Info("ZAction init complete");
}

void ZAction::RunSchedulerPass() {
  std::shared_ptr<ZAction> action;
  if (!ActionQueue.TryDequeue(action)) return;
  bool ready = false;
  try {
    ready = action->CanInvoke();
  } catch (...) {
    // A readiness test that fails is treated as "not yet": the action keeps its place in line.
    CoreLogger::Instance().Error(std::current_exception());
  }
  if (!ready) {
    ActionQueue.Enqueue(std::move(action));
    return;
  }
  ZThreadPool::Shared().Submit([action = std::move(action)] { action->Invoke(); });
}

void UnitAction::Invoke() {
  try {
    if (action) action();
    isDone.store(true, std::memory_order_release);
  } catch (...) {
    std::lock_guard lock(_mutex);
    _exception = std::current_exception();
  }
}

std::exception_ptr UnitAction::Exception() const {
  std::lock_guard lock(_mutex);
  return _exception;
}

RepeatAction::RepeatAction(std::shared_ptr<IContinuableAction> baseAction, std::chrono::milliseconds interval)
    : EndAction(std::move(baseAction)), invokableTime(ZTime::CurrentTimeMillis()), TimeSpan(interval) {}

RepeatAction::RepeatAction(std::function<void()> callback, std::chrono::milliseconds interval)
    : RepeatAction(std::make_shared<UnitAction>(std::move(callback)), interval) {}

bool RepeatAction::CanInvoke() { return ZTime::CurrentTimeMillis() >= invokableTime.load() && BaseAction->CanInvoke(); }

void RepeatAction::Invoke() {
  try {
    BaseAction->Invoke();
  } catch (...) {
    // The repetition goes on whatever the outcome of one run.
    CoreLogger::Instance().Error(std::current_exception());
  }
  invokableTime.store(ZTime::CurrentTimeMillis() + TimeSpan.count());
  Schedule();
}

ScheduleAction::ScheduleAction(std::shared_ptr<IContinuableAction> baseAction, std::chrono::milliseconds interval)
    : EndAction(std::move(baseAction)), invokableTime(ZTime::CurrentTimeMillis()), TimeSpan(interval) {}

bool ScheduleAction::CanInvoke() {
  return ZTime::CurrentTimeMillis() >= invokableTime.load() && BaseAction->CanInvoke();
}

void ScheduleAction::Invoke() {
  invokableTime.store(ZTime::CurrentTimeMillis() + TimeSpan.count());
  Schedule();
  try {
    BaseAction->Invoke();
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
  }
}

}  // namespace Zorvin
