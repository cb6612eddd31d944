// ZConcurrentDict: a thread-safe hash map whose read-modify-write operations run under per-key
// re-entrant locks (LockMap). Depends on LockMap and Nullable.
#pragma once

#include <initializer_list>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/core/Concurrent/LockMap.h"
#include "sdk/core/Utils/Nullable.h"

namespace Zorvin {

/// A concurrent map from K to V. Plain reads (TryGetValue, ContainsKey, Count, Snapshot, Get) take no
/// key lock and see each entry before or after a concurrent change. Compute, ComputeIfPresent,
/// ComputeIfAbsent, Set and Remove lock their key (re-entrant for the calling thread): two operations
/// on one key are serialised, operations on different keys run in parallel. Callbacks run while
/// their key is locked: they may touch other keys of the same map but must not block. A callback
/// that throws releases the key and the exception reaches the caller; the map is left as it was.
/// "Null" results (see IsNullable: optional, pointers, JSON null) remove the key; other value types
/// are always stored. Any thread.
template <class K, class V>
class ZConcurrentDict {
 public:
  ZConcurrentDict() = default;
  /// Copies the pairs in (later duplicates replace earlier ones).
  template <class Range>
  explicit ZConcurrentDict(const Range& pairs) {
    for (const auto& [k, v] : pairs) _map.insert_or_assign(k, v);
  }
  ZConcurrentDict(std::initializer_list<std::pair<const K, V>> pairs) : _map(pairs) {}
  ZConcurrentDict(const ZConcurrentDict&) = delete;
  ZConcurrentDict& operator=(const ZConcurrentDict&) = delete;

  /// `function(hasValue, value)` (value is V{} when absent); a null result removes the key, any other
  /// result is stored. Gives back the result.
  template <class F>
  V Compute(const K& key, F&& function) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    std::optional<V> current = Find(key);
    V result = current ? function(true, *current) : function(false, V{});
    if (IsNull(result)) {
      Remove(key);
    } else {
      Set(key, result);
    }
    return result;
  }
  /// When the key is present: `next = ifPresent(value)`, stored unless null (null removes the key);
  /// gives back (true, next). When absent: (false, V{}) and nothing changes.
  template <class F>
  std::pair<bool, V> ComputeIfPresent(const K& key, F&& ifPresent) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    std::optional<V> current = Find(key);
    if (!current) return {false, V{}};
    V next = ifPresent(*current);
    if (IsNull(next)) {
      Remove(key);
    } else {
      Set(key, next);
    }
    return {true, std::move(next)};
  }
  /// When the key is present: (false, existing value), the callback is not called. When absent:
  /// `made = ifAbsent()`, stored unless null; gives back (true, made).
  template <class F>
  std::pair<bool, V> ComputeIfAbsent(const K& key, F&& ifAbsent) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    if (std::optional<V> current = Find(key)) return {false, std::move(*current)};
    V made = ifAbsent();
    if (!IsNull(made)) Set(key, made);
    return {true, std::move(made)};
  }
  /// Stores a value under the key (the indexer set).
  void Set(const K& key, V value) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    std::unique_lock write(_storeMutex);
    _map.insert_or_assign(key, std::move(value));
  }
  /// Removes the key; gives back whether an entry was removed.
  bool Remove(const K& key) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    std::unique_lock write(_storeMutex);
    return _map.erase(key) > 0;
  }
  /// Waits until no key is locked, keeps new key locks out, and empties the map.
  void Clear() {
    LockAllKey<K> all = lockMap.LockAll();
    struct Release {
      LockAllKey<K>& key;
      ~Release() { key.Dispose(); }
    } release{all};
    std::unique_lock write(_storeMutex);
    _map.clear();
  }

  /// The value under the key (the indexer get, no key lock); throws std::out_of_range when absent.
  V Get(const K& key) const {
    std::shared_lock read(_storeMutex);
    auto it = _map.find(key);
    if (it == _map.end()) throw std::out_of_range("ZConcurrentDict: the key is not present");
    return it->second;
  }
  /// Copies the value out when present (no key lock).
  bool TryGetValue(const K& key, V& value) const {
    std::shared_lock read(_storeMutex);
    auto it = _map.find(key);
    if (it == _map.end()) return false;
    value = it->second;
    return true;
  }
  bool ContainsKey(const K& key) const {
    std::shared_lock read(_storeMutex);
    return _map.count(key) > 0;
  }
  std::size_t Count() const {
    std::shared_lock read(_storeMutex);
    return _map.size();
  }
  /// A copy of every entry (the enumeration), in no particular order.
  std::vector<std::pair<K, V>> Snapshot() const {
    std::shared_lock read(_storeMutex);
    return {_map.begin(), _map.end()};
  }

  /// The per-key locks of this map.
  LockMap<K> lockMap;

 private:
  std::optional<V> Find(const K& key) const {
    std::shared_lock read(_storeMutex);
    auto it = _map.find(key);
    if (it == _map.end()) return std::nullopt;
    return it->second;
  }

  mutable std::shared_mutex _storeMutex;
  std::unordered_map<K, V> _map;
};

}  // namespace Zorvin
