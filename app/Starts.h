// Starts: the places a run can start (levels and scenes), for --help and the checks of --level and
// --scene. Depends on engine/core and the module list.
#pragma once

#include <string>
#include <vector>

#include "app/Options.h"

namespace tavro::app {

/// The levels (numbers of the scenes named Level<N>, ascending) and the other scenes of the current
/// World's modules.
struct StartPlaces {
  std::vector<int> levels;
  std::vector<std::string> scenes;
};
StartPlaces KnownStartPlaces();

/// Checks --scene and --level against the current World's scenes; gives the error text (which
/// names what exists) or an empty text.
std::string CheckStartPlace(const Options& options);

/// Prints --help (the flags, the levels and the scenes) to standard output; returns the exit code.
int PrintHelp();
/// Prints --version; returns the exit code.
int PrintVersion();

}  // namespace tavro::app
