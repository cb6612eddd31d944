// AnalyticEnums: the enumerations carried by analytics messages (resource flow, level outcome, ad
// type), sent as numbers. They are the SDK's shared ones.
#pragma once

#include "sdk/core/Model/SdkEnums.h"
