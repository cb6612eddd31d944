// Prefab: parsing and up-front checking of object trees.
#include "engine/res/Prefab.h"

#include "engine/core/JsonLimits.h"
#include "engine/res/AssetError.h"
#include "engine/res/TreeBuilder.h"

namespace eng {

std::shared_ptr<Prefab> Prefab::Parse(const std::string& text, const std::string& file, const std::string& path) {
  nlohmann::json root;
  try {
    root = ParseBoundedJson(text);
  } catch (const JsonLimitError& e) {
    throw AssetError(file, "", "", e.what());
  } catch (const nlohmann::json::exception& e) {
    throw AssetError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
  return FromJson(std::move(root), file, path);
}

std::shared_ptr<Prefab> Prefab::FromJson(nlohmann::json root, const std::string& file, const std::string& path) {
  // Every kind, field name and value shape is checked now, so a bad file fails when it is loaded
  // rather than when the game first instantiates it.
  TreeBuilder check(file, true);
  check.Create(root, nullptr, "");
  std::shared_ptr<Prefab> prefab(new Prefab());
  prefab->_file = file;
  prefab->_path = path;
  prefab->_root = std::move(root);
  return prefab;
}

std::string Prefab::name() const {
  auto it = _root.find("name");
  return it != _root.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}

std::vector<std::string> Prefab::objectSizeTargets() const {
  std::vector<std::string> out;
  if (auto it = _root.find("objectSize"); it != _root.end())
    for (auto& t : *it) out.push_back(t.get<std::string>());
  return out;
}

}  // namespace eng
