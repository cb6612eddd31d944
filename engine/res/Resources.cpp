// Resources: roots, the loader registry and the cache.
#include "engine/res/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/JsonLimits.h"
#include "engine/res/AssetError.h"
#include "engine/res/Prefab.h"

namespace eng {

namespace {

// Finds resource files below an ordered list of roots, reads them with the loader registered for
// their kind and keeps the results for later requests. Roots, loaders and cache live in one State,
// created on first use. LoadAny is the central path: cache, then loader, then path check, then
// FindFile, then the loader call. Changes to the roots or to a loader drop the cached results they
// could make stale.
struct LoaderEntry {
  std::vector<std::string> extensions;
  Resources::detail::AnyLoader load;
};

struct State {
  bool rootsSet = false;
  std::vector<std::string> roots;
  std::map<std::type_index, LoaderEntry> loaders;
  // Keyed by kind as well as path, so one file can be cached both as text and as a prefab, and a
  // void pointer is cast back only to the kind it was stored under.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

// Declared ahead because the default loaders in GetState call it.
std::shared_ptr<TextAsset> LoadText(const std::string& file, const std::string&);

State& GetState() {
  // Built on the first call, so a loader can be registered even from another module's static
  // initialisation.
  static State state = [] {
    State s;
    s.loaders.emplace(std::type_index(typeid(TextAsset)),
                      LoaderEntry{{".json", ".txt"}, [](const std::string& file, const std::string& path) {
                                    return std::static_pointer_cast<void>(LoadText(file, path));
                                  }});
    s.loaders.emplace(std::type_index(typeid(Prefab)),
                      LoaderEntry{{".json"}, [](const std::string& file, const std::string& path) {
                                    // Reads the file directly rather than through LoadAny, so the
                                    // text does not enter the cache as a TextAsset.
                                    TextAsset text = *LoadText(file, path);
                                    return std::static_pointer_cast<void>(Prefab::Parse(text.text, file, path));
                                  }});
    return s;
  }();
  return state;
}

std::vector<std::string> DefaultRoots() {
  std::vector<std::string> roots;
  if (const char* env = std::getenv("TAVRO_RESOURCE_PATH")) {
    std::string list = env;
    std::size_t start = 0;
    // Splits at colons and skips empty entries: "a::b" gives "a" and "b". These come before the
    // two built-in roots and so win over them.
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) roots.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  roots.push_back(TAVRO_RES_BUILD_ROOT);
  roots.push_back(TAVRO_RES_SOURCE_ROOT);
  return roots;
}

std::vector<std::string>& RootsRef() {
  State& st = GetState();
  // The environment is read only once, and not at all if SetRoots ran first.
  if (!st.rootsSet) {
    st.roots = DefaultRoots();
    st.rootsSet = true;
  }
  return st.roots;
}

// Resource paths come from code and from asset files; only plain relative paths below a root are
// looked up, so an asset cannot make the loader read files elsewhere.
bool IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  // The bound is inclusive so that a trailing slash yields one last, empty part: "UI/" is refused,
  // as is "UI//Panel", while "a..b" passes.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == ".." || part == "." || part.empty()) return false;
    start = end + 1;
  }
  return true;
}

// Text asset reader, registered by default.
std::shared_ptr<TextAsset> LoadText(const std::string& file, const std::string&) {
  std::optional<std::string> text;
  try {
    text = ReadBoundedText(file);
  } catch (const JsonLimitError& e) {
    throw AssetError(file, "", "", e.what());
  }
  if (!text) throw AssetError(file, "", "", "cannot be read");
  auto asset = std::make_shared<TextAsset>();
  asset->file = file;
  asset->text = std::move(*text);
  return asset;
}

}  // namespace

nlohmann::json TextAsset::Json() const {
  try {
    return ParseBoundedJson(text);
  } catch (const JsonLimitError& e) {
    throw AssetError(file, "", "", e.what());
  } catch (const nlohmann::json::exception& e) {
    throw AssetError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
}

namespace Resources {

std::vector<std::string> Roots() { return RootsRef(); }

void SetRoots(std::vector<std::string> roots) {
  State& st = GetState();
  st.roots = std::move(roots);
  // Set even for an empty list, so the default roots do not come back.
  st.rootsSet = true;
  st.cache.clear();
}

void AddRoot(const std::string& root) {
  auto& roots = RootsRef();
  // RootsRef has filled in the defaults by now, so the new root goes in front of them instead of
  // replacing them.
  roots.insert(roots.begin(), root);
  GetState().cache.clear();
}

std::string FindFile(const std::string& path, const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) return {};
  std::error_code ec;
  // Roots form the outer loop: with roots A, B and extensions .json, .txt the order is A .json, A
  // .txt, B .json, B .txt.
  for (const std::string& root : RootsRef())
    for (const std::string& ext : extensions) {
      std::string file = root + "/" + path + ext;
      if (std::filesystem::is_regular_file(file, ec)) return file;
    }
  return {};
}

void ClearCache() { GetState().cache.clear(); }

namespace detail {

void RegisterAny(std::type_index type, std::vector<std::string> extensions, AnyLoader loader) {
  State& st = GetState();
  st.loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
  // Results of the former loader are dropped; callers that still hold one keep it alive through
  // their own pointer.
  for (auto it = st.cache.begin(); it != st.cache.end();)
    it = it->first.first == type ? st.cache.erase(it) : std::next(it);
}

std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path, bool rethrow) {
  State& st = GetState();
  auto key = std::make_pair(type, path);
  // Only successful loads are stored, so a missing or malformed file is tried again on the next
  // request.
  if (auto it = st.cache.find(key); it != st.cache.end()) return it->second;
  auto loader = st.loaders.find(type);
  if (loader == st.loaders.end()) {
    Debug::LogWarning("Resources: no loader for the kind asked for \"" + path + "\"");
    return nullptr;
  }
  if (!IsSafePath(path)) {
    Debug::LogWarning("Resources: refused path \"" + path + "\" (relative paths without '.' or '..' parts only)");
    return nullptr;
  }
  std::string file = FindFile(path, loader->second.extensions);
  if (file.empty()) return nullptr;
  std::shared_ptr<void> resource;
  try {
    resource = loader->second.load(file, path);
  } catch (const AssetError& e) {
    if (rethrow) throw;
    Debug::LogError(e.what());
    return nullptr;
  }
  // The loader may have loaded other resources meanwhile; look the state up again.
  if (resource) GetState().cache[key] = resource;
  return resource;
}

}  // namespace detail
}  // namespace Resources
}  // namespace eng
