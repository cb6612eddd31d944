// Program: boots the engine, the SDK and the game, runs frames (headless or windowed) and shuts down.
// Depends on every library the build includes.
#pragma once

#include "app/Options.h"

namespace tavro::app {

/// Runs the whole program for the given options; returns the process exit code.
int RunProgram(const Options& options);

/// Registers every module's systems, components, scene builders and dump sections with the
/// current World (the build decides which modules exist).
void RegisterModules();

/// The scene a run starts in when no --scene/--level/--map is given.
const char* FirstSceneName();

}  // namespace tavro::app
