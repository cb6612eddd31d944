// StepRoutine: the SDK's explicit resumable routines. Each advance either ends the routine or yields
// one value: nothing (wait a frame), another step routine (run it first) or an engine wait.
// Depends on engine/core Routine and nlohmann-json.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Routine.h"
// First, so the JSON serializers for SDK pointer types exist before the variant below uses JSON.
#include "sdk/core/Data/JsonUtil.h"

namespace Zorvin {

class IStepRoutine;

/// A wait that only the engine's routine runner can complete (game seconds, real seconds, the next
/// physics step, a condition). `Wait()` gives the engine routine that waits once.
class IEngineWait {
 public:
  virtual ~IEngineWait() = default;
  /// An engine routine that ends when the wait is over. Main thread only.
  virtual eng::Routine Wait() = 0;
};

/// The engine waits a step routine may yield (adapters over eng::Seconds, eng::RealSeconds,
/// eng::NextFixedStep, eng::Until and eng::NextFrame).
namespace EngineWait {
/// Scaled game seconds (never ends while the time scale stays 0).
std::shared_ptr<IEngineWait> Seconds(float seconds);
/// Unscaled seconds.
std::shared_ptr<IEngineWait> RealSeconds(float seconds);
/// Until right after the next fixed step.
std::shared_ptr<IEngineWait> NextFixedStep();
/// Until the condition holds (checked by the engine in every routine phase).
std::shared_ptr<IEngineWait> Until(std::function<bool()> condition);
/// Until the next frame's routine phase.
std::shared_ptr<IEngineWait> NextFrame();
}  // namespace EngineWait

/// One yielded value: nothing, a nested routine, an engine wait, or a plain value (JSON-typed, so
/// typed sequences can convert it).
class StepValue {
 public:
  StepValue() = default;
  StepValue(std::shared_ptr<IStepRoutine> routine) : _routine(std::move(routine)) {}  // NOLINT
  StepValue(std::shared_ptr<IEngineWait> wait) : _wait(std::move(wait)) {}            // NOLINT
  template <class R, class = std::enable_if_t<std::is_base_of_v<IStepRoutine, R>>>
  StepValue(std::shared_ptr<R> routine) : _routine(std::move(routine)) {}  // NOLINT
  /// A plain value (number, text, bool, JSON).
  static StepValue Of(nlohmann::json plain) {
    StepValue v;
    v._plain = std::make_shared<const nlohmann::json>(std::move(plain));
    return v;
  }

  bool IsNothing() const { return !_routine && !_wait && !_plain; }
  /// The nested routine, or null.
  std::shared_ptr<IStepRoutine> Routine() const { return _routine; }
  /// The engine wait, or null.
  std::shared_ptr<IEngineWait> Wait() const { return _wait; }
  /// The plain value, or null.
  const nlohmann::json* Plain() const { return _plain.get(); }

 private:
  // At most one of the three is set.
  std::shared_ptr<IStepRoutine> _routine;
  std::shared_ptr<IEngineWait> _wait;
  std::shared_ptr<const nlohmann::json> _plain;
};

/// A resumable routine advanced step by step (normally once per frame by a Sequence). Main thread.
class IStepRoutine {
 public:
  virtual ~IStepRoutine() = default;
  /// Advances one step: false when the routine has ended, else true and Current() is the yield.
  /// May throw; the running Sequence then treats the routine as ended at its next advance.
  virtual bool MoveNext() = 0;
  /// The value of the last step.
  virtual StepValue Current() const = 0;
};

/// A step routine made from a function called once per advance: it gives back the step's value, or
/// std::nullopt to end. Keep the routine's state in the function's captures.
class LambdaRoutine : public IStepRoutine {
 public:
  using Step = std::function<std::optional<StepValue>()>;
  explicit LambdaRoutine(Step step) : _step(std::move(step)) {}
  bool MoveNext() override {
    if (_ended) return false;
    std::optional<StepValue> next = _step();
    if (!next) {
      _ended = true;
      _current = {};
      return false;
    }
    _current = std::move(*next);
    return true;
  }
  StepValue Current() const override { return _current; }

 private:
  Step _step;
  StepValue _current;
  bool _ended = false;
};

/// Convenience: a shared LambdaRoutine.
inline std::shared_ptr<IStepRoutine> MakeRoutine(LambdaRoutine::Step step) {
  return std::make_shared<LambdaRoutine>(std::move(step));
}

}  // namespace Zorvin
