// Adapters from the SDK's engine waits to the engine's own awaitables.
#include "sdk/core/Sequences/StepRoutine.h"

namespace Zorvin::EngineWait {
namespace {
// Wraps the engine's awaitables as IEngineWait objects, so that step routines can yield them
// without being engine coroutines themselves. The factories at the end give out shared pointers,
// and nothing is awaited until Wait() is called and its routine runs. Wait() is a coroutine that
// reads the object's members, so the object must stay alive until that routine ends.
class SecondsWait : public IEngineWait {
 public:
  SecondsWait(float seconds, bool real) : _seconds(seconds), _real(real) {}
  eng::Routine Wait() override {
    if (_real) {
      co_await eng::RealSeconds{_seconds};
    } else {
      co_await eng::Seconds{_seconds};
    }
  }

 private:
  float _seconds;
  bool _real;
};

class FixedStepWait : public IEngineWait {
 public:
  eng::Routine Wait() override { co_await eng::NextFixedStep{}; }
};

class FrameWait : public IEngineWait {
 public:
  eng::Routine Wait() override { co_await eng::NextFrame{}; }
};

class UntilWait : public IEngineWait {
 public:
  explicit UntilWait(std::function<bool()> condition) : _condition(std::move(condition)) {}
  eng::Routine Wait() override { co_await eng::Until{_condition}; }

 private:
  std::function<bool()> _condition;
};
}  // namespace

// Both second-based factories share one class; the bool picks scaled time (false) or real time
// (true).
std::shared_ptr<IEngineWait> Seconds(float seconds) { return std::make_shared<SecondsWait>(seconds, false); }
std::shared_ptr<IEngineWait> RealSeconds(float seconds) { return std::make_shared<SecondsWait>(seconds, true); }
std::shared_ptr<IEngineWait> NextFixedStep() { return std::make_shared<FixedStepWait>(); }
std::shared_ptr<IEngineWait> Until(std::function<bool()> condition) {
  return std::make_shared<UntilWait>(std::move(condition));
}
std::shared_ptr<IEngineWait> NextFrame() { return std::make_shared<FrameWait>(); }

}  // namespace Zorvin::EngineWait
