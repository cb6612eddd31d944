// ZDataPool: the SDK's persistent key-value store. Values are typed at the call site and kept as
// JSON texts; the whole pool is one JSON file written at every game stop. Depends on ZFile,
// ZConcurrentDict, JsonUtil and the host's service interface.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "sdk/core/Concurrent/ZConcurrentDict.h"
#include "sdk/core/Core/IZInit.h"
#include "sdk/core/Data/JsonUtil.h"
#include "sdk/core/Data/ZFile.h"
#include "sdk/core/Utils/Nullable.h"
#include "sdk/core/Utils/ZSingleton.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

/// The data pool. Every operation may be called from any thread; each read-modify-write runs
/// atomically for its key (callbacks run while the key is locked and must not block; they may use
/// other keys). T is any type with a JSON form (JsonUtil); "null" values are those of nullable types
/// (std::optional, std::shared_ptr, Json). A stored text that cannot be read as T is logged as a
/// core warning and handled as each operation says.
class ZDataPool : public ZSingleton<ZDataPool>, public ITerminalService {
 public:
  /// "Sdk" / "Data": the pool file is <persistent>/data/Sdk/Data.txt.
  static std::string DataFile();

  /// The process's pool (through Instance()): reads DataFile.
  ZDataPool();
  /// A pool on another file (relative to <persistent>/data).
  explicit ZDataPool(std::string fileName);

  /// The stored value as T; `defaultValue` when absent or unreadable. Stores nothing.
  template <class T>
  T GetOrDefault(const std::string& key, T defaultValue) {
    std::optional<std::string> text;
    if (!cache.TryGetValue(key, text) || !text) return defaultValue;
    try {
      return JsonUtil::FromJson<T>(*text);
    } catch (...) {
      WarnUnreadable(key, std::current_exception());
      return defaultValue;
    }
  }
  /// The stored value as T; when absent or unreadable stores `valueIfNotExist` (a null one as the
  /// text null) and gives it back.
  template <class T>
  T GetOrSet(const std::string& key, T valueIfNotExist) {
    std::optional<T> remembered;
    cache.Compute(key, [&](bool has, const std::optional<std::string>& text) -> std::optional<std::string> {
      if (has && text) {
        try {
          remembered = JsonUtil::FromJson<T>(*text);
          return text;
        } catch (...) {
          WarnUnreadable(key, std::current_exception());
        }
      }
      remembered = valueIfNotExist;
      return JsonUtil::ToJson(valueIfNotExist);
    });
    return std::move(*remembered);
  }
  /// Whether the key is present.
  bool HasKey(const std::string& key) const { return cache.ContainsKey(key); }
  /// Stores the JSON text of the value (null values as the text null).
  template <class T>
  void Save(const std::string& key, const T& value) {
    cache.Set(key, JsonUtil::ToJson(value));
  }
  /// `result = function(hasValue, value)`: hasValue only when the key is present and reads as T
  /// (value is T{} otherwise). A null result removes the key, any other is stored. Gives back result.
  template <class T, class F>
  T Compute(const std::string& key, F&& function) {
    std::optional<T> out;
    cache.Compute(key, [&](bool has, const std::optional<std::string>& text) -> std::optional<std::string> {
      bool hasValue = false;
      T value{};
      if (has && text) {
        try {
          value = JsonUtil::FromJson<T>(*text);
          hasValue = true;
        } catch (...) {
          WarnUnreadable(key, std::current_exception());
        }
      }
      out = function(hasValue, value);
      if (IsNull(*out)) return std::nullopt;
      return JsonUtil::ToJson(*out);
    });
    return std::move(*out);
  }
  /// When the key is present: stores `ifPresent(value)` (a null result as the text null); a text that
  /// does not read as T is removed instead. Gives back (present, the value read before the update).
  template <class T, class F>
  std::pair<bool, T> ComputeIfPresent(const std::string& key, F&& ifPresent) {
    T before{};
    auto [present, stored] =
        cache.ComputeIfPresent(key, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
          try {
            if (!text) throw JsonReadException("the stored value is missing");
            before = JsonUtil::FromJson<T>(*text);
          } catch (...) {
            WarnUnreadable(key, std::current_exception());
            return std::nullopt;
          }
          return JsonUtil::ToJson(ifPresent(before));
        });
    (void)stored;
    return {present, std::move(before)};
  }
  /// When the key is absent: stores the JSON text of `ifAbsent()`. Then reads the key's text (the
  /// existing or the new one) as T. Gives back (made by this call, value). A present text that does
  /// not read as T makes the call throw JsonReadException.
  template <class T, class F>
  std::pair<bool, T> ComputeIfAbsent(const std::string& key, F&& ifAbsent) {
    auto [made, text] =
        cache.ComputeIfAbsent(key, [&]() -> std::optional<std::string> { return JsonUtil::ToJson(T(ifAbsent())); });
    if (!text) throw JsonReadException("The pool key '" + key + "' holds no value");
    try {
      return {made, JsonUtil::FromJson<T>(*text)};
    } catch (const JsonReadException& e) {
      throw JsonReadException("The pool key '" + key + "': " + e.what());
    }
  }

  /// Writes the whole pool to its file (atomically) and logs "Save Data finished". A failed write is
  /// logged (see ZFile::Save), leaves the old file and gives back false; the memory is unchanged and
  /// the next stop writes again. Any thread; saves are serialised.
  bool SaveData();
  /// SaveData() on the process's pool (the host calls this when the game stops). Main thread.
  void OnPostStop() override;

  /// The pool file.
  ZFile file;
  /// Key to the JSON text of its value.
  ZConcurrentDict<std::string, std::optional<std::string>> cache;

 private:
  void Load();
  static void WarnUnreadable(const std::string& key, std::exception_ptr error);
  std::mutex _saveMutex;
};

/// Registers the pool as the system's terminal service (its file is written at every game stop).
/// Idempotent; the core start hooks call it.
void RegisterDataPoolService();

}  // namespace Zorvin
