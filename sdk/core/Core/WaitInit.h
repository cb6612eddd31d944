// WaitInit: a chain action held back until SDK start-up has succeeded.
#pragma once

#include <functional>
#include <memory>

#include "sdk/core/Actions/ZAction.h"

namespace Zorvin {

/// Runs its base only once ZorvinMain::InitState is Succeed; until then the scheduler keeps
/// re-queueing it. Make with std::make_shared.
class WaitInit : public ChainAction {
 public:
  explicit WaitInit(std::shared_ptr<IContinuableAction> baseAction) : ChainAction(std::move(baseAction)) {}
  /// Wraps a callback in a UnitAction.
  explicit WaitInit(std::function<void()> callback);
  /// False while start-up has not succeeded, else the base's. Main thread.
  bool CanInvoke() override;
};

}  // namespace Zorvin
