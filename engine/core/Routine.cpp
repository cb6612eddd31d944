// Routine awaiters: each wait parks the running routine's task in the World with its resume rule.
#include "engine/core/Routine.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace eng {

// Connects coroutine suspension to the World's queue: a wait parks its handle with a kind, a
// target or a condition, while nested routines pass control directly between each other. A routine
// that ends resumes the one awaiting it; with no continuation it is the root, and its end marks
// the task finished.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle outer) noexcept {
  auto& ip = inner._h.promise();
  // The inner routine joins the outer one's task, so waits at any depth belong to the same started
  // routine.
  ip.task = outer.promise().task;
  ip.continuation = outer;
  return inner._h;
}

void Routine::NestedAwaiter::await_resume() {
  // An exception that ended the inner routine was stored in its promise and surfaces here, at the
  // outer co_await.
  if (inner._h && inner._h.promise().error) std::rethrow_exception(inner._h.promise().error);
}

// The waits' one way into the current World's routine queue (World::Park is private to the engine).
struct RoutineParking {
  static void Park(Routine::Handle h, WaitKind kind, double target, std::function<bool()> condition = {}) {
    World::Current().Park(h, kind, target, std::move(condition));
  }
  static World::Clock& Clock() { return World::Current().clock(); }
};

void NextFrame::await_suspend(Routine::Handle h) const { RoutineParking::Park(h, WaitKind::NextFrame, 0); }
void Seconds::await_suspend(Routine::Handle h) const {
  // The target is a point on the clock, not a duration: 2.5 seconds awaited at time 10 gives 12.5.
  RoutineParking::Park(h, WaitKind::GameSeconds, RoutineParking::Clock().time + seconds);
}
void RealSeconds::await_suspend(Routine::Handle h) const {
  RoutineParking::Park(h, WaitKind::RealSeconds, RoutineParking::Clock().unscaledTime + seconds);
}
void NextFixedStep::await_suspend(Routine::Handle h) const { RoutineParking::Park(h, WaitKind::FixedStep, 0); }
std::function<bool()> Until::Keep() const {
  std::function<bool()> kept = _copy(Target());
  if (!_negate) return kept;
  // While parks the opposite test, so its routine stays parked as long as the condition returns
  // true.
  return [c = std::move(kept)] { return !c(); };
}
void Until::await_suspend(Routine::Handle h) const { RoutineParking::Park(h, WaitKind::Until, 0, Keep()); }

bool RoutineHandle::running() const { return _task && !_task->finished && !_task->stopRequested; }

bool RoutineHandle::Awaiter::await_ready() const noexcept { return !task || task->finished || task->stopRequested; }
void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
  // Watching through a weak pointer does not prolong the task's life; a task already gone counts
  // as ended.
  std::weak_ptr<RoutineTask> weak = task->weak_from_this();
  RoutineParking::Park(h, WaitKind::Until, 0, [weak] {
    auto t = weak.lock();
    return !t || t->finished || t->stopRequested;
  });
}

}  // namespace eng
