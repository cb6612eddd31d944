// ContactSheet: one picture of many levels, each drawn small from its solid tiles and its objects in
// flat colours, one under the other with its name above it.
#pragma once

#include <string>
#include <vector>

#include "LevelHost.h"

namespace tavro::levels {

/// Writes the PNG `file`: `pixelsPerTile` pixels per tile (at least 1). Returns "" or the error.
std::string WriteContactSheet(const std::vector<LevelFacts>& levels, const std::string& file, int pixelsPerTile = 4);

}  // namespace tavro::levels
