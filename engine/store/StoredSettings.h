// StoredSettings: the game's stored settings (string keys holding integers, floats or texts) in one
// SQLite table under the persistent data directory. Depends on SQLite 3 and engine core (paths, log).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

/// A persistent store of typed keys. Reads and writes work on an in-memory copy; `Save()` commits every
/// change since the last save in one SQLite transaction (WAL journal, synchronous=FULL), so a process
/// killed after `Save()` keeps the values and one killed before it loses only the uncommitted ones.
/// The program commits at quit by calling `Save()` after World::SendApplicationQuit (see
/// docs/resources.md); `Close()` also commits. The store opens itself on first use at
/// `Application::persistentDataPath()/settings.db`. Every function may be called from any thread.
class StoredSettings {
 public:
  /// Name of the database file inside the persistent data directory.
  static constexpr const char* kFileName = "settings.db";

  /// Opens (or creates) the store at `file`, committing and closing one already open. An unreadable
  /// file is logged with its name, renamed aside ("<file>.corrupt-N", never overwriting) and replaced
  /// by an empty store. A file that opens but fails its integrity check is kept aside the same way
  /// after its readable rows are committed to a fresh store that replaces it (logged with the count).
  /// Returns false only when no store could be created at all (the store then
  /// works in memory and the error is logged).
  static bool Open(const std::string& file);
  /// The open store's file, or empty when none is open.
  static std::string FilePath();
  /// Commits pending changes and closes the store; the next call reopens it.
  static void Close();
  /// Forgets pending changes and closes without committing (what a crash does; tests).
  static void Abandon();

  /// The integer under `key`, or `defaultValue` when absent or holding another kind.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  /// The float under `key`, or `defaultValue` when absent or holding another kind.
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  /// The text under `key`, or `defaultValue` when absent or holding another kind.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  /// True when the key holds a value of any kind.
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Commits every change since the last Save() durably; returns false (and logs) on failure, in
  /// which case the changes stay pending for the next Save().
  static bool Save();
  /// True when there are changes that Save() has not committed yet.
  static bool HasUnsavedChanges();
  /// Every current value (committed or not) as a JSON object of key to number or text, keys sorted.
  static nlohmann::json ToJson();
};

}  // namespace eng
