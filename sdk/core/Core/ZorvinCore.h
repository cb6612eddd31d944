// ZorvinCore: installs the SDK core's start hooks on the engine's start stages.
#pragma once

namespace Zorvin {

/// Registers the core's start hooks (call once at program start, before the engine boots):
///  - before the splash screen: ZFile start (caches the persistent directory);
///  - before the first scene loads: ZorvinMain::Init();
///  - after the first scene has loaded: ZThreadService::Init() and ZAction::InitZAction().
/// Also registers the data pool as the terminal service. Other SDK areas register their own hooks
/// (device information, initialisers) beside these. Main thread.
void InstallCoreStartHooks();

}  // namespace Zorvin
