// ZConcurrentDict: a thread-safe hash map whose read-modify-write operations run under per-key
// re-entrant locks (LockMap). Depends on LockMap and Nullable.
#pragma once

#include <array>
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
    for (const auto& [k, v] : pairs) StoreOf(k).map.insert_or_assign(k, v);
  }
  ZConcurrentDict(std::initializer_list<std::pair<const K, V>> pairs) {
    for (const auto& [k, v] : pairs) StoreOf(k).map.insert_or_assign(k, v);
  }
  ZConcurrentDict(const ZConcurrentDict&) = delete;
  ZConcurrentDict& operator=(const ZConcurrentDict&) = delete;

  /// `function(hasValue, value)` (value is V{} when absent); a null result removes the key, any other
  /// result is stored. Gives back the result.
  template <class F>
  V Compute(const K& key, F&& function) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    std::optional<V> current = Find(key);
    V result = current ? function(true, *current) : function(false, V{});
    // The key is held already: the nested store is the same as Set/Remove without re-locking.
    if (IsNull(result)) {
      EraseHeld(key);
    } else {
      StoreHeld(key, result);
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
      EraseHeld(key);
    } else {
      StoreHeld(key, next);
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
    if (!IsNull(made)) StoreHeld(key, made);
    return {true, std::move(made)};
  }
  /// Stores a value under the key (the indexer set).
  void Set(const K& key, V value) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    StoreHeld(key, std::move(value));
  }
  /// Removes the key; gives back whether an entry was removed.
  bool Remove(const K& key) {
    LockKeyScope<K> scope(lockMap.Lock(key));
    return EraseHeld(key);
  }
  /// Waits until no key is locked, keeps new key locks out, and empties the map.
  void Clear() {
    LockAllKey<K> all = lockMap.LockAll();
    struct Release {
      LockAllKey<K>& key;
      ~Release() { key.Dispose(); }
    } release{all};
    for (Store& store : _stores) {
      std::unique_lock write(store.mutex);
      store.map.clear();
    }
  }

  /// The value under the key (the indexer get, no key lock); throws std::out_of_range when absent.
  V Get(const K& key) const {
    const Store& store = StoreOf(key);
    std::shared_lock read(store.mutex);
    auto it = store.map.find(key);
    if (it == store.map.end()) throw std::out_of_range("ZConcurrentDict: the key is not present");
    return it->second;
  }
  /// Copies the value out when present (no key lock).
  bool TryGetValue(const K& key, V& value) const {
    const Store& store = StoreOf(key);
    std::shared_lock read(store.mutex);
    auto it = store.map.find(key);
    if (it == store.map.end()) return false;
    value = it->second;
    return true;
  }
  bool ContainsKey(const K& key) const {
    const Store& store = StoreOf(key);
    std::shared_lock read(store.mutex);
    return store.map.count(key) > 0;
  }
  /// The number of entries (a sum over the shards, each read at its own moment).
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Store& store : _stores) {
      std::shared_lock read(store.mutex);
      n += store.map.size();
    }
    return n;
  }
  /// A copy of every entry (the enumeration), in no particular order; each entry is seen before or
  /// after a concurrent change.
  std::vector<std::pair<K, V>> Snapshot() const {
    std::vector<std::pair<K, V>> out;
    for (const Store& store : _stores) {
      std::shared_lock read(store.mutex);
      out.insert(out.end(), store.map.begin(), store.map.end());
    }
    return out;
  }

  /// The per-key locks of this map.
  LockMap<K> lockMap;

 private:
  // Store and erase for a key the calling thread holds.
  void StoreHeld(const K& key, V value) {
    Store& store = StoreOf(key);
    std::unique_lock write(store.mutex);
    store.map.insert_or_assign(key, std::move(value));
  }
  bool EraseHeld(const K& key) {
    Store& store = StoreOf(key);
    std::unique_lock write(store.mutex);
    return store.map.erase(key) > 0;
  }
  std::optional<V> Find(const K& key) const {
    const Store& store = StoreOf(key);
    std::shared_lock read(store.mutex);
    auto it = store.map.find(key);
    if (it == store.map.end()) return std::nullopt;
    return it->second;
  }

  // The base map is split by key hash, each part with its own reader-writer lock.
  static constexpr std::size_t kStores = 256;
  struct alignas(64) Store {
    mutable std::shared_mutex mutex;
    std::unordered_map<K, V> map;
  };
  Store& StoreOf(const K& key) { return _stores[std::hash<K>{}(key) % kStores]; }
  const Store& StoreOf(const K& key) const { return _stores[std::hash<K>{}(key) % kStores]; }
  std::array<Store, kStores> _stores;
};

}  // namespace Zorvin
