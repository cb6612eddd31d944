// Dump: the JSON picture of a run's final state written by --dump.
// Depends on engine/core.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tavro::app {

/// Builds the dump of the current World: frame, time, scene, the registered sections (settings,
/// player, hud, sdk, ...; null when a section has no provider), events and objects.
nlohmann::ordered_json BuildDump();
/// Writes the dump to a file (pretty-printed, sorted as built; bytes of a text that are not valid
/// UTF-8 are written as U+FFFD); throws std::runtime_error on failure.
void WriteDump(const std::string& path);

}  // namespace tavro::app
