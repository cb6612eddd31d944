// Diagnostics: named sections that modules contribute to the automation dump.
// Depends on nlohmann-json.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

/// A registry of dump sections ("settings", "player", "hud", "sdk", ...). Each module registers the
/// sections it knows at start-up; the program writes them into its dump. Main thread only.
namespace Diagnostics {
/// Adds or replaces the provider of a section. The provider returns the section's JSON value
/// (null when it has nothing to show, e.g. no player in the scene). Values must not depend on the
/// wall clock or on random ids, so that a replayed run gives a byte-identical dump.
void RegisterSection(const std::string& name, std::function<nlohmann::json()> provider);
/// Removes a section provider.
void UnregisterSection(const std::string& name);
/// Every registered section name, in registration order.
std::vector<std::string> SectionNames();
/// The value of one section (null when none is registered under the name).
nlohmann::json Collect(const std::string& name);
}  // namespace Diagnostics

}  // namespace eng
