// Dump section registry.
#include "engine/core/Diagnostics.h"

#include <algorithm>

namespace eng::Diagnostics {
namespace {
// Holds name and provider pairs in registration order; Collect runs a provider only when its
// section is asked for, so each value is computed at that moment.
std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& Sections() {
  static std::vector<std::pair<std::string, std::function<nlohmann::json()>>> s;
  return s;
}
}  // namespace

void RegisterSection(const std::string& name, std::function<nlohmann::json()> provider) {
  auto& s = Sections();
  auto it = std::find_if(s.begin(), s.end(), [&](const auto& p) { return p.first == name; });
  // Replacing in place keeps the section's position: registering A, B, then A again still lists A,
  // B.
  if (it != s.end())
    it->second = std::move(provider);
  else
    s.emplace_back(name, std::move(provider));
}
void UnregisterSection(const std::string& name) {
  std::erase_if(Sections(), [&](const auto& p) { return p.first == name; });
}
std::vector<std::string> SectionNames() {
  std::vector<std::string> out;
  for (auto& p : Sections()) out.push_back(p.first);
  return out;
}
nlohmann::json Collect(const std::string& name) {
  for (auto& p : Sections())
    if (p.first == name) return p.second ? p.second() : nlohmann::json();
  // An unknown name gives the same JSON null as an empty provider.
  return nullptr;
}

}  // namespace eng::Diagnostics
