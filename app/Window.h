// Window: the seam between the program and the windowed front end (app/sdl when the build has it).
// Depends on engine/core and Options.
#pragma once

#include <functional>
#include <string>

#include "app/Options.h"
#include "engine/core/World.h"

namespace tavro::app {

/// True when this build has a window front end and a display to open it on.
bool WindowAvailable();
/// Frame figures of a windowed run (printed by --stats). Frame times run from one present to the next;
/// the steady figures start at the first present after the latest scene load (that frame builds the
/// scene's textures and is not counted).
struct FrameStats {
  long long frames = 0;        ///< presented frames in the whole run
  long long steadyFrames = 0;  ///< presented frames after the latest load
  double steadySeconds = 0;    ///< wall time those frames took
  double worstMs = 0;          ///< longest frame after the latest load
  double firstFrameMs = -1;    ///< program start to the first present
};

/// Called before each windowed frame with the frame's number and the time the run has played so far
/// (the script clock; a hook may move it on, as a scripted pause does); false ends the run.
using FrameHook = std::function<bool(long long nextFrame, double& seconds)>;

/// Runs frames in a window until the player quits (or --frames / --seconds or the hook ends the run);
/// returns the exit code. `stats`, when given, receives the run's frame figures (complete when
/// `beforeClose` runs). `beforeClose` runs once the frames have ended, while the sound device and the
/// window are still open (what the run played is still there to report).
int RunWindowed(eng::World& world, const Options& options, const FrameHook& beforeFrame = {},
                FrameStats* stats = nullptr, const std::function<void()>& beforeClose = {});
/// Renders the current state of the World to a PNG file; false when there is no renderer.
bool RenderScreenshot(eng::World& world, const std::string& path);
/// Shows an error the program cannot go on from (a malformed level file, say) in a message box;
/// does nothing without a front end. The text is also printed by the caller.
void ShowFatalError(const std::string& message);

}  // namespace tavro::app
