// LockMap, LockKey, LockAllKey: per-key re-entrant locks waited for by spin-yield loops, plus a
// "lock every key" switch. Depends on the standard library only.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Zorvin {

template <class K>
class LockMap;

/// The hold of one thread on one key of a LockMap. Re-entrant: the holding thread may lock the key
/// again (each successful TryLock deepens the hold, each Dispose releases one level); the key is
/// released when the outermost hold ends. Made and used by LockMap; the holding thread disposes it.
template <class K>
class LockKey {
 public:
  LockKey(LockMap<K>* owner, K key) : lockMap(owner), key(std::move(key)), threadId(std::this_thread::get_id()) {}
  LockKey(const LockKey&) = delete;
  LockKey& operator=(const LockKey&) = delete;

  /// Succeeds (and deepens the hold) exactly when the calling thread made this key. Any thread.
  bool TryLock() {
    if (threadId != std::this_thread::get_id()) return false;
    codeDepth.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  /// Ends one level of the hold; the outermost one unlocks the key. Holding thread only.
  void Dispose() {
    if (codeDepth.fetch_sub(1, std::memory_order_relaxed) == 1) lockMap->Unlock(key);
  }

  LockMap<K>* const lockMap;
  const K key;
  const std::thread::id threadId;
  /// How many holds the thread has on the key (0 before the first successful TryLock).
  std::atomic<int> codeDepth{0};
};

/// The hold of LockMap::LockAll(); Dispose() lets key locks in again.
template <class K>
class LockAllKey {
 public:
  explicit LockAllKey(LockMap<K>* owner) : lockMap(owner) {}
  /// Clears the lock-all switch.
  void Dispose() { lockMap->UnlockAll(); }
  LockMap<K>* const lockMap;
};

/// Releases one level of a LockKey when it leaves scope (also when leaving by an exception).
template <class K>
class LockKeyScope {
 public:
  explicit LockKeyScope(std::shared_ptr<LockKey<K>> held) : _held(std::move(held)) {}
  ~LockKeyScope() {
    if (_held) _held->Dispose();
  }
  LockKeyScope(const LockKeyScope&) = delete;
  LockKeyScope& operator=(const LockKeyScope&) = delete;

 private:
  std::shared_ptr<LockKey<K>> _held;
};

/// A table of per-key locks. Locks are re-entrant per thread and never wait on an operating-system
/// object: `Lock` yields the time slice between attempts, because the guarded sections are short.
/// Two threads must never lock two keys in opposite orders. Any thread.
template <class K>
class LockMap {
 public:
  LockMap() = default;
  LockMap(const LockMap&) = delete;
  LockMap& operator=(const LockMap&) = delete;

  /// Tries once to take the key for the calling thread. `held` is set to the key's current holder in
  /// every case except while LockAll is in force. While LockAll is in force, only a thread that
  /// already holds the key may deepen its hold (so nested operations finish and LockAll can proceed).
  bool TryLock(const K& key, std::shared_ptr<LockKey<K>>& held) {
    Shard& shard = ShardOf(key);
    std::shared_ptr<LockKey<K>> holder;
    {
      std::lock_guard guard(shard.mutex);
      auto it = shard.dictionary.find(key);
      if (it == shard.dictionary.end()) {
        // Tested under the shard's mutex, which LockAll also takes, so no new key slips past it.
        if (lockAll.load(std::memory_order_acquire)) {
          held.reset();
          return false;
        }
        it = shard.dictionary.emplace(key, std::make_shared<LockKey<K>>(this, key)).first;
      }
      holder = it->second;
    }
    held = holder;
    return holder->TryLock();
  }
  /// Takes the key for the calling thread, spin-yielding until it is free; gives back the hold.
  std::shared_ptr<LockKey<K>> Lock(const K& key) {
    std::shared_ptr<LockKey<K>> held;
    while (!TryLock(key, held)) std::this_thread::yield();
    return held;
  }
  /// Keeps new key locks out, then waits until every key lock is released.
  LockAllKey<K> LockAll() {
    for (Shard& shard : _shards) {
      std::lock_guard guard(shard.mutex);
      lockAll.store(true, std::memory_order_release);
    }
    while (HeldCount() != 0) std::this_thread::yield();
    return LockAllKey<K>(this);
  }
  /// Forgets the key's holder (called when the outermost hold ends).
  void Unlock(const K& key) {
    Shard& shard = ShardOf(key);
    std::lock_guard guard(shard.mutex);
    shard.dictionary.erase(key);
  }
  /// Lets key locks in again.
  void UnlockAll() { lockAll.store(false, std::memory_order_release); }
  /// Number of keys held right now (a snapshot).
  std::size_t HeldCount() const {
    std::size_t n = 0;
    for (const Shard& shard : _shards) {
      std::lock_guard guard(shard.mutex);
      n += shard.dictionary.size();
    }
    return n;
  }

  /// Set from LockAll() to the dispose of its LockAllKey.
  std::atomic<bool> lockAll{false};

 private:
  // The key-to-holder dictionary is split by key hash so threads on different keys rarely meet.
  static constexpr std::size_t kShards = 256;
  struct alignas(64) Shard {
    mutable std::mutex mutex;
    std::unordered_map<K, std::shared_ptr<LockKey<K>>> dictionary;
  };
  Shard& ShardOf(const K& key) { return _shards[std::hash<K>{}(key) % kShards]; }
  std::array<Shard, kShards> _shards;
};

}  // namespace Zorvin
