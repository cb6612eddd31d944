// MaterialLooks: the process-wide keyword registry.
#include "engine/render/MaterialLooks.h"

#include <map>

namespace eng::MaterialLooks {
namespace {
// A function-local static map holds the looks, so it is built on first use whatever the static
// initialisation order; map nodes stay put, so pointers from Find survive the registration of
// other keywords.
std::map<std::string, KeywordLook, std::less<>>& Looks() {
  static std::map<std::string, KeywordLook, std::less<>> looks;
  return looks;
}
}  // namespace

void Register(const std::string& keyword, KeywordLook look) { Looks()[keyword] = std::move(look); }

const KeywordLook* Find(const std::string& keyword) {
  const auto& looks = Looks();
  auto it = looks.find(keyword);
  return it == looks.end() ? nullptr : &it->second;
}

void Clear() { Looks().clear(); }

}  // namespace eng::MaterialLooks
