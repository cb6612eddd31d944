// Registration of the gift screens: the gift track, the level gift offer, the friendly figure's gift
// and the daily calendar.
#pragma once

namespace Tavro {

/// Registers the gift screens' component kinds and fields (called by RegisterMenuKinds).
void RegisterGiftKinds();

}  // namespace Tavro
