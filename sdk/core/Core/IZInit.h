// The SDK's start-up and stop/continue contracts: initialisers and the two kinds of services.
#pragma once

#include <memory>

#include "sdk/core/Sequences/StepRoutine.h"

namespace Zorvin {

/// An SDK initialiser, run in turn by ZorvinMain's start routine. Implementations have a public
/// parameterless constructor and are registered with ZGenerics (never made by hand).
class IZInit {
 public:
  virtual ~IZInit() = default;
  /// The initialiser's step routine; start-up runs it to completion before the next initialiser.
  /// Main thread.
  virtual std::shared_ptr<IStepRoutine> Init() = 0;
};

/// A service told when the game continues after a stop (before OnGameContinue is raised).
class IPioneerService {
 public:
  virtual ~IPioneerService() = default;
  /// Main thread.
  virtual void OnPreContinue() = 0;
};

/// A service told when the game stops (after OnGameStop was raised). The data pool is the one
/// terminal service: its file is written only from here.
class ITerminalService {
 public:
  virtual ~ITerminalService() = default;
  /// Main thread.
  virtual void OnPostStop() = 0;
};

}  // namespace Zorvin
