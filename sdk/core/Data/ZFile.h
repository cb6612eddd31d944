// ZFile: one SDK file under the persistent data directory ("data/<name>.txt"), written atomically.
// Depends on JsonUtil and the core log.
#pragma once

#include <optional>
#include <string>

#include "sdk/core/Data/JsonUtil.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

/// A file of the SDK. Saving replaces the file atomically: the text goes to a temporary file in the
/// same folder, which is flushed to disk and renamed over the old file, and the folder is flushed
/// too; a process killed during a save leaves the old file or the new one, never a torn one. Any
/// thread; two saves of one file must not run at once (the data pool serialises its saves).
class ZFile {
 public:
  explicit ZFile(std::string fileName) : fileName(std::move(fileName)) {}

  /// The file's path relative to "<persistent data directory>/data" (".txt" is added when absent).
  std::string fileName;

  /// persistent directory / "data" / name (+ ".txt"); creates the parent folders when missing.
  std::string GetFilePath() const;
  /// Saves the JSON text of a value.
  template <class T>
  bool Save(const T& object) {
    return Save(JsonUtil::ToJson(object));
  }
  /// Replaces the file's content with the text. On failure (disk full, I/O error, no permission)
  /// logs the core error "Failed to save data to: <path>" and then the failure, keeps the old file,
  /// removes its temporary file and gives back false.
  bool Save(const std::string& text);
  bool Save(const char* text) { return Save(std::string(text)); }
  /// Reads and parses the whole file; on any failure logs the core warning "Failed to load file
  /// from: <path>. If this is the first time ..." and then the failure (both as information when the
  /// file does not exist: the first run), and gives back nothing.
  template <class T>
  std::optional<T> Load() const {
    std::string path;
    try {
      path = GetFilePath();
      return JsonUtil::FromJson<T>(ReadAll(path));
    } catch (...) {
      LogLoadFailure(path, std::current_exception());
      return std::nullopt;
    }
  }
  /// Like Load, but the text is turned into a T by `read` (which throws on bad content).
  template <class T, class Reader>
  std::optional<T> LoadWith(Reader&& read) const {
    std::string path;
    try {
      path = GetFilePath();
      return read(ReadAll(path));
    } catch (...) {
      LogLoadFailure(path, std::current_exception());
      return std::nullopt;
    }
  }
  /// Whether the file exists.
  bool Exists() const;
  /// Renames an unreadable file to "<name>.txt.unreadable-<yyyyMMdd-HHmmss>" beside it, so the next
  /// save cannot overwrite what it held. Gives back the new path (nothing when it failed; logged).
  std::optional<std::string> KeepAside() const;
  /// Removes temporary files that an interrupted save left beside this file.
  void RemoveStaleTemporaries() const;

  /// The start hook (before the splash screen): caches the platform's persistent data directory
  /// (empty when it gives none) and logs "ZFile init complete". Main thread.
  static void Init();
  /// The cached persistent data directory (runs Init's step first when it has not run). Any thread.
  static std::string PersistentDataPath();

  /// The whole content of a file; throws ZSdkException naming the path and the system error.
  static std::string ReadAll(const std::string& path);

 private:
  static void LogLoadFailure(const std::string& path, std::exception_ptr error);
};

}  // namespace Zorvin
