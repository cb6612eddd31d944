// The sequence's advance: one step of the routine on top of the stack per call.
#include "sdk/core/Sequences/Sequence.h"

#include <random>

#include <fmt/format.h>

#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {
namespace {
// Runs nested step routines from an explicit stack, advancing only the top one per MoveNext call.
// Yielded routines and engine waits are pushed and finish before the routine beneath them resumes.
// Exceptions from a routine's advance, and failures of ended nested sequences, go to OnException,
// which decides whether the sequence stops. Engine waits run as coroutines on the SDK host object
// and report back through a shared flag that the stack polls.
std::string NewGuid() {
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::uint64_t a = rng(), b = rng();
  // Version 4 layout: random bits with the version and variant nibbles set.
  a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF, b >> 48,
                     b & 0xFFFFFFFFFFFFull);
}

// Both pointers are taken by value, so the coroutine frame keeps the wait and the flag alive even
// if the sequence is dropped first.
eng::Routine RunEngineWait(std::shared_ptr<IEngineWait> wait, std::shared_ptr<bool> flag) {
  co_await wait->Wait();
  *flag = true;
}
}  // namespace

Sequence::Sequence() : _guid(NewGuid()) {}

void Sequence::EnsureStarted() {
  if (_started) return;
  _started = true;
  _enumerators.push_back(Entry{Enumerator(), false});
}

void Sequence::Reset() {
  _enumerators.clear();
  _started = false;
}

// Storing the exception makes Done() true, so the next advance returns false whatever is left on
// the stack. The original error survives only as log text.
void Sequence::OnException(std::exception_ptr error) {
  _exception = std::make_exception_ptr(SequenceCancelException());
  CoreLogger::Instance().Warning("Action cancelled : " + ExceptionText(error));
}

bool Sequence::MoveNext() {
  if (Done()) return false;
  EnsureStarted();
  if (_enumerators.empty()) return false;
  // Taken before the advance, because the routine's own code may change the stack; the catch block
  // checks it before indexing.
  const std::size_t depth = _enumerators.size();
  Entry& top = _enumerators.back();
  // Removing a null or faulted entry uses up a whole step; the enclosing routine resumes on the
  // next call.
  if (!top.routine || top.faulted) {
    _enumerators.pop_back();
    return true;
  }
  // This copy keeps the routine alive after pop_back, when its exception is still read.
  std::shared_ptr<IStepRoutine> routine = top.routine;
  // A drop-out handler is user code: its own failure is logged and the sequence goes on.
  auto report = [this](std::exception_ptr error) {
    try {
      OnException(std::move(error));
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
  };
  try {
    if (!routine->MoveNext()) {
      _enumerators.pop_back();
      if (auto* nested = dynamic_cast<Sequence*>(routine.get()); nested && nested->Exception())
        report(nested->Exception());
      // True even when the last entry was popped: the following call then returns false through
      // Done().
      return true;
    }
    StepValue value = routine->Current();
    // Values from nested routines (depth 2 and up) never reach Current().
    if (depth == 1) _current = value;
    if (auto inner = value.Routine()) {
      _enumerators.push_back(Entry{std::move(inner), false});
    } else if (auto wait = value.Wait()) {
      _enumerators.push_back(Entry{std::make_shared<YieldInstructionSequence>(std::move(wait)), false});
    }
    return true;
  } catch (...) {
    // Only marked here; the entry is popped on the next advance, provided OnException left the
    // sequence running.
    if (_enumerators.size() >= depth) _enumerators[depth - 1].faulted = true;
    report(std::current_exception());
    return true;
  }
}

YieldInstructionSequence::YieldInstructionSequence(std::shared_ptr<IEngineWait> yieldInstruction)
    : YieldInstruction(std::move(yieldInstruction)) {}

std::shared_ptr<IStepRoutine> YieldInstructionSequence::Enumerator() {
  auto wait = YieldInstruction;
  auto flag = _flag;
  bool startedWait = false;
  // Captures copies rather than `this`, so the step does not depend on the sequence's lifetime.
  // The first call starts the wait; with a null wait the flag is set at once and the routine ends
  // on that same call.
  return MakeRoutine([wait, flag, startedWait]() mutable -> std::optional<StepValue> {
    if (!startedWait) {
      startedWait = true;
      if (wait) {
        ZGameObj::Instance()->StartCoroutine(RunEngineWait(wait, flag));
      } else {
        *flag = true;
      }
    }
    if (*flag) return std::nullopt;
    return StepValue{};
  });
}

}  // namespace Zorvin
