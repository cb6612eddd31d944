// ZConfigInit: the SDK's one initialiser, which downloads the remote config during start-up.
// Depends on sdk/core (IZInit, actions, main-thread hand-off) and the config classes.
#pragma once

#include <memory>

#include "sdk/core/Core/IZInit.h"
#include "sdk/core/Data/JsonUtil.h"

namespace Zorvin {

/// Downloads the remote config as a start-up step. Start-up waits for the download to end, with
/// success or not; a failed download keeps the stored config and never fails start-up.
class ZConfigInit : public IZInit {
 public:
  /// The name under which the initialiser is registered with ZGenerics.
  static constexpr const char* kTypeName = "Zorvin.ZorvinCore.AbTestVer2.ZConfigInit";

  /// Schedules the download as an action and gives a step routine that waits a frame at a time
  /// until the action is done. Main thread.
  std::shared_ptr<IStepRoutine> Init() override;

  /// One download: builds the request, posts it, and on success stores the answer, clears the typed
  /// record cache and the A/B string, and raises ZorvinConfig::OnUpdateFromNet on the main thread
  /// (through a MainThreadAction). A failure (no gateway, network, HTTP error, an answer that is too
  /// large, not JSON, of the wrong shape, or unreadable by a registered record type) is logged on
  /// the core error channel, sets Failed and keeps the stored config and records. Never throws.
  /// Worker thread (any thread works; it blocks while the post runs).
  static void UpdateFromWeb();

  /// Registers this initialiser with ZGenerics and ZDeviceInfoRepo::Init as a start hook before the
  /// splash screen. Call once at program start, before the engine runs its start hooks.
  static void RegisterWithSdk();
};

}  // namespace Zorvin
