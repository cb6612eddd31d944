// ZConfigCore: the pieces of sdk/core that the config and repository classes use, in one place.
#pragma once

#include "sdk/core/Data/DateTime.h"
#include "sdk/core/Data/JsonUtil.h"
#include "sdk/core/Data/ZDataPool.h"

#include "sdk/core/Actions/HttpRequest.h"
#include "sdk/core/Actions/ZAction.h"
#include "sdk/core/Actions/ZThreadService.h"
#include "sdk/core/Concurrent/ZConcurrentDict.h"
#include "sdk/core/Core/ExecState.h"
#include "sdk/core/Core/ZEvent.h"
#include "sdk/core/Utils/TypeName.h"
#include "sdk/core/Utils/ZExceptions.h"
#include "sdk/core/Utils/ZGenerics.h"
#include "sdk/core/Utils/ZTime.h"
#include "sdk/core/Utils/ZorvinLog.h"

#include "sdk/core/Model/SdkEnums.h"

namespace Zorvin {
/// The event type of OnUpdateFromNet: (sender, arguments), raised with null and EventArgs::Empty.
using ConfigEvent = ZEvent;
}  // namespace Zorvin
