// WaitInit's readiness test.
#include "sdk/core/Core/WaitInit.h"

#include "sdk/core/Core/ZorvinMain.h"

namespace Zorvin {

// Holds a wrapped callback back until start-up has succeeded; the base action is not even asked
// before then.
WaitInit::WaitInit(std::function<void()> callback) : ChainAction(std::make_shared<UnitAction>(std::move(callback))) {}

bool WaitInit::CanInvoke() { return ZorvinMain::InitState == ExecState::Succeed && BaseAction->CanInvoke(); }

}  // namespace Zorvin
