// ZEvent: the SDK's static events, with the handler signature (sender, arguments).
#pragma once

#include "engine/core/Event.h"

namespace Zorvin {

/// Arguments of SDK events (none are carried; Empty is what every raise passes).
struct EventArgs {
  static const EventArgs Empty;
};
inline const EventArgs EventArgs::Empty{};

/// A static SDK event: handlers get (sender, arguments); the SDK raises with a null sender and
/// EventArgs::Empty. Main thread only (see eng::Event).
using ZEvent = eng::Event<const void*, const EventArgs&>;

}  // namespace Zorvin
