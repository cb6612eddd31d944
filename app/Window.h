// Window: the seam between the program and the windowed front end (app/sdl when the build has it).
// Depends on engine/core and Options.
#pragma once

#include <string>

#include "app/Options.h"
#include "engine/core/World.h"

namespace tavro::app {

/// True when this build has a window front end and a display to open it on.
bool WindowAvailable();
/// Runs frames in a window until the player quits; returns the exit code.
int RunWindowed(eng::World& world, const Options& options);
/// Renders the current state of the World to a PNG file; false when there is no renderer.
bool RenderScreenshot(eng::World& world, const std::string& path);
/// Shows an error the program cannot go on from (a malformed level file, say) in a message box;
/// does nothing without a front end. The text is also printed by the caller.
void ShowFatalError(const std::string& message);

}  // namespace tavro::app
