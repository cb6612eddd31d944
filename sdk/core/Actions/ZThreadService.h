// ZThreadService and MainThreadAction: hand work from any thread back to the main thread, one
// action per frame. Depends on ZAction and ZQueue.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "sdk/core/Actions/ZAction.h"

namespace Zorvin {

class MainThreadAction;

/// The main-thread queue. Any thread may read MainThreadId and enqueue.
class ZThreadService {
 public:
  /// Records the calling thread as the main thread, subscribes to the host's per-frame OnUpdate
  /// (once per process) and logs "ZThreadService init complete". Main thread (a start hook).
  static void Init();
  /// One frame's work: runs at most one queued main-thread action. Main thread.
  static void RunMainThreadPass();
  /// The main thread's id, once Init ran.
  static std::optional<std::thread::id> MainThreadId();
  /// Whether the calling thread is the recorded main thread.
  static bool IsMainThread();

  /// Main-thread actions waiting for their frame.
  static inline ZQueue<std::shared_ptr<MainThreadAction>> MainThreadActions;
};

/// Runs its base on the main thread: invoked there, it runs now; invoked on any other thread (or
/// before the main thread is known), it queues itself and runs on a later frame. Make with
/// std::make_shared.
class MainThreadAction : public ChainAction {
 public:
  explicit MainThreadAction(std::shared_ptr<IContinuableAction> baseAction) : ChainAction(std::move(baseAction)) {}
  /// Wraps a callback in a UnitAction.
  explicit MainThreadAction(std::function<void()> callback);
  void Invoke() override;
};

}  // namespace Zorvin
