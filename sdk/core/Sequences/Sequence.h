// Sequence: a step-routine runner that nests routines inside one another (a stack) and turns
// failures into a callback; SeqWrap, SequenceWrap and YieldInstructionSequence build on it.
// Depends on StepRoutine and the SDK exceptions.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/Sequences/StepRoutine.h"
#include "sdk/core/Utils/ZExceptions.h"

namespace Zorvin {

/// A step routine that runs a stack of routines: the routine on top is advanced; a routine it yields
/// is pushed and runs to completion first; an engine wait is pushed as a YieldInstructionSequence.
/// Failures never escape an advance: they go to OnException. Main thread only.
class Sequence : public IStepRoutine {
 public:
  Sequence();
  ~Sequence() override = default;

  /// Advances by one step (see docs/sdk-core.md); false once Done.
  bool MoveNext() override;
  /// The value last yielded at the outermost level.
  StepValue Current() const override { return _current; }
  /// Drops the stack; the next advance starts again from Enumerator().
  void Reset();

  /// The failure that stopped this sequence, or null.
  std::exception_ptr Exception() const { return _exception; }
  /// Exception() is set.
  bool Failed() const { return static_cast<bool>(_exception); }
  /// Failed, or the stack has emptied.
  bool Done() const { return Failed() || (_started && _enumerators.empty()); }
  /// The sequence's identity: equal GUIDs make equal sequences.
  const std::string& guid() const { return _guid; }
  bool operator==(const Sequence& other) const { return _guid == other._guid; }

 protected:
  /// The outermost routine (asked once per start or Reset).
  virtual std::shared_ptr<IStepRoutine> Enumerator() = 0;
  /// Called with every failure. The base stores a SequenceCancelException (so the sequence is Done)
  /// and logs the core warning "Action cancelled : " + the failure's text.
  virtual void OnException(std::exception_ptr error);

  void SetException(std::exception_ptr error) { _exception = std::move(error); }

 private:
  struct Entry {
    std::shared_ptr<IStepRoutine> routine;
    bool faulted = false;  // threw on its last advance: treated as ended at the next one
  };
  void EnsureStarted();

  std::vector<Entry> _enumerators;
  bool _started = false;
  StepValue _current;
  std::exception_ptr _exception;
  std::string _guid;
};

namespace detail {
/// Converts a yielded value to T with culture-independent rules (numbers <-> texts, JSON types).
template <class T>
std::optional<T> ConvertStepValue(const StepValue& value);
}  // namespace detail

/// A sequence with a typed Current.
template <class T>
class TypedSequence : public Sequence {
 public:
  /// Rethrows Exception() when set; otherwise the last outer value as T (none when nothing).
  std::optional<T> TypedCurrent() const {
    if (Failed()) std::rethrow_exception(Exception());
    return detail::ConvertStepValue<T>(Current());
  }
  /// Resets the sequence (drops the stack).
  void Dispose() { Reset(); }

 protected:
  std::shared_ptr<IStepRoutine> Enumerator() override { return EnumeratorT(); }
  virtual std::shared_ptr<IStepRoutine> EnumeratorT() = 0;
};

/// A typed sequence around a given routine whose failures go to a drop-out callback. With a callback
/// the sequence does not stop on a failure: the routine that threw is treated as ended and the
/// enclosing routine continues. Without one, failures stop it as in the base Sequence.
template <class T>
class SeqWrap : public TypedSequence<T> {
 public:
  using DropOut = std::function<void(std::exception_ptr)>;
  explicit SeqWrap(std::shared_ptr<IStepRoutine> enumerator, DropOut ifDropOut = {})
      : enumerator(std::move(enumerator)), ifDropOut(std::move(ifDropOut)) {}

  std::shared_ptr<IStepRoutine> enumerator;
  DropOut ifDropOut;

 protected:
  std::shared_ptr<IStepRoutine> EnumeratorT() override { return enumerator; }
  void OnException(std::exception_ptr error) override {
    if (ifDropOut) {
      ifDropOut(error);
    } else {
      Sequence::OnException(error);
    }
  }
};

/// A SeqWrap over any values.
class SequenceWrap : public SeqWrap<StepValue> {
 public:
  using SeqWrap<StepValue>::SeqWrap;
};

/// Runs one engine wait inside a sequence: at its first advance it starts, on the SDK host object, an
/// engine routine that waits once and then sets `flag`; it ends at the first advance that finds the
/// flag set, yielding nothing (one frame) before that.
class YieldInstructionSequence : public Sequence {
 public:
  explicit YieldInstructionSequence(std::shared_ptr<IEngineWait> yieldInstruction);
  /// The wait.
  std::shared_ptr<IEngineWait> YieldInstruction;
  /// Set once the wait has completed.
  bool flag() const { return *_flag; }

 protected:
  std::shared_ptr<IStepRoutine> Enumerator() override;

 private:
  std::shared_ptr<bool> _flag = std::make_shared<bool>(false);
};

namespace detail {
template <class T>
std::optional<T> ConvertStepValue(const StepValue& value) {
  if constexpr (std::is_same_v<T, StepValue>) {
    return value;
  } else {
    const nlohmann::json* plain = value.Plain();
    if (!plain || plain->is_null()) return std::nullopt;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      if (plain->is_string()) {
        const std::string& text = plain->template get_ref<const std::string&>();
        std::size_t used = 0;
        long double parsed = std::stold(text, &used);
        if (used != text.size()) throw std::invalid_argument("not a number: " + text);
        return static_cast<T>(parsed);
      }
    }
    if constexpr (std::is_same_v<T, std::string>) {
      if (!plain->is_string()) return plain->dump();
    }
    return plain->template get<T>();
  }
}
}  // namespace detail

}  // namespace Zorvin

template <>
struct std::hash<Zorvin::Sequence> {
  std::size_t operator()(const Zorvin::Sequence& s) const noexcept { return std::hash<std::string>{}(s.guid()); }
};
