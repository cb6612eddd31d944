// QuitSignal: SIGINT and SIGTERM end the run as a quit does (settings committed, SDK stopped, files
// written) instead of killing it. Depends on the standard library and POSIX signals.
#pragma once

namespace tavro::app {

/// Catches SIGINT and SIGTERM: the first one asks the run to quit (see QuitSignalled); a second one
/// of the same kind ends the process at once, as it would without this handler.
void CatchQuitSignals();
/// Gives SIGINT and SIGTERM back to their default action (so the window front end can install its
/// own, which turns them into a window quit).
void ReleaseQuitSignals();
/// The signal that asked for a quit, or 0 when none came.
int QuitSignalled();

}  // namespace tavro::app
