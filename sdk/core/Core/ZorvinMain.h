// ZorvinMain: the SDK's start state machine and its start routine, which runs every registered
// initialiser in turn. Depends on the host object, sequences and ZGenerics.
#pragma once

#include <exception>
#include <memory>

#include "sdk/core/Core/ExecState.h"
#include "sdk/core/Core/ZEvent.h"
#include "sdk/core/Sequences/StepRoutine.h"

namespace Zorvin {

/// SDK start-up. Main thread only.
class ZorvinMain {
 public:
  /// The start state (NotStarted until the first Init()).
  static inline ExecState InitState = ExecState::NotStarted;
  /// InitState == Succeed.
  static bool InitComplete() { return InitState == ExecState::Succeed; }
  /// Raised once (null sender, empty arguments) when start-up succeeds.
  static inline ZEvent OnInitComplete;

  /// Starts start-up when ExecStates::CanStart(InitState): the start routine, wrapped in a
  /// SequenceWrap whose drop-out handler is OnInitFailed, runs on the host object's routine runner
  /// (advanced at once, then once per frame). Ignored while running or after success.
  static void Init();
  /// The start routine: "Sdk Initialize Started", each initialiser's routine between
  /// "<name> initializing" and "<name> init complete", then "Initialize complete" and Succeed.
  static std::shared_ptr<IStepRoutine> InitIEnumerator();
  /// The failure handler: logs the failure on the core error channel and sets Failed.
  static void OnInitFailed(std::exception_ptr error);
};

}  // namespace Zorvin
