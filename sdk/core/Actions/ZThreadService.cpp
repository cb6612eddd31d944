// The main-thread queue and the hand-off rule of MainThreadAction.
#include "sdk/core/Actions/ZThreadService.h"

#include <atomic>
#include <mutex>

#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {
namespace {
std::mutex g_idMutex;
std::optional<std::thread::id> g_mainThreadId;  // guarded by g_idMutex
}  // namespace

void ZThreadService::Init() {
  {
    std::lock_guard lock(g_idMutex);
    // Recorded on each call, unlike the subscription below, so a later Init from another thread
    // moves the main-thread role to that thread.
    g_mainThreadId = std::this_thread::get_id();
  }
  static bool subscribed = false;
  if (!subscribed) {
    subscribed = true;
    ZGameObj::OnUpdate.Add([](const void*, const EventArgs&) { RunMainThreadPass(); });
  }
  CoreLogger::Instance().Info("ZThreadService init complete");
}

void ZThreadService::RunMainThreadPass() {
  std::shared_ptr<MainThreadAction> action;
  // Three queued actions therefore need three passes. An empty queue or a null entry makes the
  // pass do nothing.
  if (MainThreadActions.TryDequeue(action) && action) action->Invoke();
}

std::optional<std::thread::id> ZThreadService::MainThreadId() {
  std::lock_guard lock(g_idMutex);
  return g_mainThreadId;
}

bool ZThreadService::IsMainThread() {
  auto id = MainThreadId();
  // Before Init there is no id and this is false on every thread, which makes MainThreadAction
  // queue itself.
  return id && *id == std::this_thread::get_id();
}

MainThreadAction::MainThreadAction(std::function<void()> callback)
    : ChainAction(std::make_shared<UnitAction>(std::move(callback))) {}

void MainThreadAction::Invoke() {
  if (ZThreadService::IsMainThread()) {
    BaseAction->Invoke();
  } else {
    // Returns before the base has run, so Done() and Exception() do not yet reflect this call. The
    // queued reference keeps the action alive until RunMainThreadPass invokes it again, this time
    // taking the direct branch. shared_from_this throws if no shared_ptr owns the action.
    ZThreadService::MainThreadActions.Enqueue(std::static_pointer_cast<MainThreadAction>(shared_from_this()));
  }
}

}  // namespace Zorvin
