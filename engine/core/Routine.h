// Routine: timed behaviour written as C++20 coroutines, owned by a component and run by the World.
// Depends on the standard library only (the runner lives in World).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Component;
struct RoutineTask;

/// A coroutine that the engine resumes at frame, time and physics-step boundaries. Write a member
/// function returning `eng::Routine` and `co_await` one of the waits below, or another Routine (runs
/// it nested and resumes when it ends), or a RoutineHandle (waits for a started routine to end).
/// Start it with `Component::StartCoroutine`. Lambdas used as routines must not capture by reference
/// anything that dies before the routine ends. Main thread only.
class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(_h); }
  Handle handle() const { return _h; }
  Handle Release() { return std::exchange(_h, {}); }

  /// Awaiting a Routine runs it nested inside the awaiting one.
  struct NestedAwaiter {
    Routine& inner;
    bool await_ready() const noexcept { return !inner._h || inner._h.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume();
  };
  NestedAwaiter operator co_await() & { return NestedAwaiter{*this}; }
  NestedAwaiter operator co_await() && { return NestedAwaiter{*this}; }

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, FixedStep, Until };

/// Resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Resumes in the first routine phase at which `seconds` of scaled game time have passed.
/// Never resumes while the time scale stays 0.
struct Seconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Like Seconds, but on unscaled (real) time: moves on while the time scale is 0.
struct RealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Resumes right after the next fixed step's physics and its callbacks.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Continues at once when the condition already holds, else checks it in every routine phase.
struct Until {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits while the condition holds (the inverse of Until).
inline Until While(std::function<bool()> condition) {
  return Until{[c = std::move(condition)] { return !c(); }};
}

/// A started routine. Copyable; awaiting it waits until the routine ends (or is stopped).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineTask> task) : _task(std::move(task)) {}
  /// True while the routine has neither ended nor been stopped.
  bool running() const;
  bool operator==(const RoutineHandle& o) const { return _task == o._task; }
  explicit operator bool() const { return static_cast<bool>(_task); }
  const std::shared_ptr<RoutineTask>& task() const { return _task; }

  struct Awaiter {
    std::shared_ptr<RoutineTask> task;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{_task}; }

 private:
  std::shared_ptr<RoutineTask> _task;
};

/// The runner's record of one started routine (internal; exposed for the World).
struct RoutineTask {
  Component* owner = nullptr;
  std::weak_ptr<void> ownerToken;
  Routine root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double target = 0;               // time for GameSeconds / RealSeconds
  unsigned long long frame = 0;    // frame count at the wait, for NextFrame
  unsigned long long fixedStep = 0;
  std::function<bool()> condition;
  bool finished = false;
  bool stopRequested = false;
  bool resuming = false;
};

}  // namespace eng
