// ZAction: composable actions, the per-frame scheduler that hands ready actions to worker threads,
// and the plain, chained and periodic action kinds. Depends on ZQueue and ZTime.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "sdk/core/Concurrent/ZQueue.h"

namespace Zorvin {

/// An action: something run once by Invoke(), which may be held back by CanInvoke().
class IZAction {
 public:
  virtual ~IZAction() = default;
  /// The failure of the last run, or null. Any thread.
  virtual std::exception_ptr Exception() const = 0;
  /// Whether the last run succeeded. Any thread.
  virtual bool Done() const = 0;
  /// Runs the action on the calling thread (worker threads, through the scheduler).
  virtual void Invoke() = 0;
  /// Whether the scheduler may run it now (tested on the main thread).
  virtual bool CanInvoke() = 0;
};

/// An action that may be the base of a chain (a marker).
class IContinuableAction : public virtual IZAction {};

/// Base of the schedulable actions. Always held by std::shared_ptr (make them with
/// std::make_shared): Schedule() queues a shared reference to the action.
class ZAction : public virtual IZAction, public std::enable_shared_from_this<ZAction> {
 public:
  /// Queues the action at the tail of ActionQueue. Any thread.
  void Schedule();

  /// Starts the scheduler: subscribes to the host's per-frame OnUpdate (once per process) and logs
  /// "ZAction init complete". Main thread (a start hook after the first scene has loaded).
  static void InitZAction();
  /// One scheduler pass (what every frame runs): dequeues one action; when it cannot run yet it goes
  /// back to the tail, else a worker thread runs its Invoke(). Main thread.
  static void RunSchedulerPass();

  /// Every scheduled action waiting for its turn.
  static inline ZQueue<std::shared_ptr<ZAction>> ActionQueue;
};

/// An action that starts a chain: always ready.
class StartAction : public ZAction, public IContinuableAction {
 public:
  bool CanInvoke() override { return true; }
};

/// Runs a callback; `Done` when it returned normally, `Exception` when it threw (the failure never
/// leaves Invoke()).
class UnitAction : public StartAction {
 public:
  explicit UnitAction(std::function<void()> action) : action(std::move(action)) {}
  void Invoke() override;
  std::exception_ptr Exception() const override;
  bool Done() const override { return isDone.load(std::memory_order_acquire); }

  std::function<void()> action;
  std::atomic<bool> isDone{false};

 private:
  mutable std::mutex _mutex;
  std::exception_ptr _exception;
};

/// An action around a continuable base: readiness, outcome and run are the base's unless a kind
/// says otherwise.
class ChainAction : public ZAction, public IContinuableAction {
 public:
  explicit ChainAction(std::shared_ptr<IContinuableAction> baseAction) : BaseAction(std::move(baseAction)) {}
  bool CanInvoke() override { return BaseAction->CanInvoke(); }
  void Invoke() override { BaseAction->Invoke(); }
  std::exception_ptr Exception() const override { return BaseAction->Exception(); }
  bool Done() const override { return BaseAction->Done(); }
  std::shared_ptr<IContinuableAction> BaseAction;
};

/// The last link of a chain (cannot be continued).
class EndAction : public ZAction {
 public:
  explicit EndAction(std::shared_ptr<IContinuableAction> baseAction) : BaseAction(std::move(baseAction)) {}
  bool CanInvoke() override { return BaseAction->CanInvoke(); }
  void Invoke() override { BaseAction->Invoke(); }
  std::exception_ptr Exception() const override { return BaseAction->Exception(); }
  bool Done() const override { return BaseAction->Done(); }
  std::shared_ptr<IContinuableAction> BaseAction;
};

/// Runs its base again and again, `TimeSpan` after the end of each run (the first run at the first
/// scheduler pass). It re-schedules itself for ever, whatever the outcome of a run.
class RepeatAction : public EndAction {
 public:
  RepeatAction(std::shared_ptr<IContinuableAction> baseAction, std::chrono::milliseconds interval);
  RepeatAction(std::function<void()> callback, std::chrono::milliseconds interval);
  bool CanInvoke() override;
  void Invoke() override;

  /// When the next run may start (ms since 1970 UTC, ZTime).
  std::atomic<std::int64_t> invokableTime;
  const std::chrono::milliseconds TimeSpan;
};

/// Runs its base every `TimeSpan` measured from the start of each run: it re-schedules itself
/// before running, so the next run may start on another worker while this one still runs.
class ScheduleAction : public EndAction {
 public:
  ScheduleAction(std::shared_ptr<IContinuableAction> baseAction, std::chrono::milliseconds interval);
  bool CanInvoke() override;
  void Invoke() override;

  std::atomic<std::int64_t> invokableTime;
  const std::chrono::milliseconds TimeSpan;
};

}  // namespace Zorvin
