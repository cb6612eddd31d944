// Resources: assets loaded by path ("UI/ShopPanel", "Audio/Jump") from the resource roots, through a
// loader registry that other modules extend (sprites, clips, particles). Depends on AssetError.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

/// A text resource (".json" or ".txt"), e.g. a design sheet.
struct TextAsset {
  /// The file it was read from.
  std::string file;
  std::string text;
  /// The text parsed as JSON; throws AssetError (with the file and line) when it is not JSON.
  nlohmann::json Json() const;
};

/// Resource lookup by path. Paths use '/', have no extension and are relative to a root; ".." and
/// absolute paths are refused. Roots are searched in order (default: $TAVRO_RESOURCE_PATH entries, then
/// the build's assets/resources, then the source tree's assets/resources). Loaded resources are cached
/// per kind and path. Main thread only.
namespace Resources {

/// A loader turns one file into a resource; it may throw AssetError for a malformed file.
/// `file` is the full file name found, `path` the resource path asked for.
template <class T>
using Loader = std::function<std::shared_ptr<T>(const std::string& file, const std::string& path)>;

/// The roots, first searched first.
std::vector<std::string> Roots();
/// Replaces the roots (tests, --resources); clears the cache.
void SetRoots(std::vector<std::string> roots);
/// Puts a root in front of the others; clears the cache.
void AddRoot(const std::string& root);

/// The first existing file "<root>/<path><ext>" over roots then extensions, or empty.
std::string FindFile(const std::string& path, const std::vector<std::string>& extensions);

/// Forgets every cached resource (the next Load reads files again).
void ClearCache();

namespace detail {
using AnyLoader = std::function<std::shared_ptr<void>(const std::string& file, const std::string& path)>;
void RegisterAny(std::type_index type, std::vector<std::string> extensions, AnyLoader loader);
/// Loads through the registered loader; nullptr when missing. `rethrow` passes AssetError on instead of
/// logging it.
std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path, bool rethrow);
}  // namespace detail

/// Registers how resources of kind T are read, for the given file extensions (".png", ".json").
/// A later registration for the same kind replaces the earlier one.
template <class T>
void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
  detail::RegisterAny(std::type_index(typeid(T)), std::move(extensions),
                      [loader = std::move(loader)](const std::string& file, const std::string& path) {
                        return std::static_pointer_cast<void>(loader(file, path));
                      });
}

/// The resource at `path`, or nullptr when no file exists, no loader is registered for T, or the file
/// is malformed (logged as an error naming the file). Never throws.
template <class T>
std::shared_ptr<T> Load(const std::string& path) {
  return std::static_pointer_cast<T>(detail::LoadAny(std::type_index(typeid(T)), path, false));
}

/// Like Load, but a malformed file throws its AssetError (missing still gives nullptr). Used by
/// builders that report errors to their caller.
template <class T>
std::shared_ptr<T> LoadOrThrow(const std::string& path) {
  return std::static_pointer_cast<T>(detail::LoadAny(std::type_index(typeid(T)), path, true));
}

}  // namespace Resources

}  // namespace eng
