// Routine: timed behaviour written as C++20 coroutines, owned by a component and run by the World.
// Depends on the standard library only (the runner lives in World).
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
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
///
/// Trivially destructible on purpose: g++ 12 destroys some temporaries of a co_await expression twice
/// (a brace-initialised awaiter, a conditional's operands), so no wait may own anything. The condition
/// is either a lambda given in place, which must itself be trivially copyable and destructible
/// (captures by reference, `this`, numbers and pointers; the compiler rejects anything else), or a
/// named callable (a lambda variable, a `std::function` member), which is referred to and copied into
/// the routine when it parks. See docs/engine.md, "Routines".
class Until {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Until> && std::is_invocable_r_v<bool, std::remove_cvref_t<F>&>)
      Until(F&& condition) {  // NOLINT(google-explicit-constructor): `co_await eng::Until{...}`
    Bind(std::forward<F>(condition));
  }

  bool await_ready() const { return _call(Target()) != _negate; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  friend struct RoutineParking;
  template <class F>
  friend Until While(F&& condition);

  static constexpr std::size_t kInlineBytes = 96;

  template <class F>
  void Bind(F&& condition) {
    using D = std::remove_cvref_t<F>;
    if constexpr (std::is_lvalue_reference_v<F>) {
      static_assert(std::is_copy_constructible_v<D>, "eng::Until: a named condition must be copyable");
      _ref = std::addressof(condition);
    } else {
      static_assert(std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>,
                    "eng::Until/While: a condition written in place may capture only by reference, `this`, "
                    "numbers and pointers (g++ 12 destroys other captures of a co_await expression twice); "
                    "name it first (`auto ready = [s] {...}; co_await eng::Until{ready};`)");
      static_assert(sizeof(D) <= kInlineBytes && alignof(D) <= alignof(std::max_align_t),
                    "eng::Until/While: too many captures for a condition written in place; name it first");
      ::new (static_cast<void*>(_inline)) D(std::move(condition));
    }
    _call = [](void* c) { return static_cast<bool>((*static_cast<D*>(c))()); };
    _copy = [](void* c) { return std::function<bool()>(*static_cast<D*>(c)); };
  }
  void* Target() const { return _ref ? _ref : static_cast<void*>(_inline); }
  /// The condition as the routine keeps it while parked (negated for While).
  std::function<bool()> Keep() const;

  alignas(std::max_align_t) mutable unsigned char _inline[kInlineBytes];
  void* _ref = nullptr;
  bool (*_call)(void*) = nullptr;
  std::function<bool()> (*_copy)(void*) = nullptr;
  bool _negate = false;
};

/// Waits while the condition holds (the inverse of Until); takes its condition as Until does.
template <class F>
Until While(F&& condition) {
  Until u{std::forward<F>(condition)};
  u._negate = true;
  return u;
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

  /// Trivially destructible like every wait (see Until): the handle being awaited keeps the task alive
  /// until the routine parks, and the parked routine watches it through a weak reference.
  struct Awaiter {
    RoutineTask* task = nullptr;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{_task.get()}; }

 private:
  std::shared_ptr<RoutineTask> _task;
};

/// The runner's record of one started routine (internal; exposed for the World).
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
  Component* owner = nullptr;
  std::weak_ptr<void> ownerToken;
  Routine root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double target = 0;             // time for GameSeconds / RealSeconds
  unsigned long long frame = 0;  // frame count at the wait, for NextFrame
  unsigned long long fixedStep = 0;
  std::function<bool()> condition;
  bool finished = false;
  bool stopRequested = false;
  bool resuming = false;
};

}  // namespace eng
