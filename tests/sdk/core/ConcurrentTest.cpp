// Per-key re-entrant locks, the concurrent dictionary's read-modify-write rules and the queues.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/Concurrent/LockMap.h"
#include "sdk/core/Concurrent/ZConcurrentDict.h"
#include "sdk/core/Concurrent/ZQueue.h"

using namespace Zorvin;
using Dict = ZConcurrentDict<std::string, std::optional<std::string>>;

TEST(LockMap, IsReentrantForItsThreadAndExcludesOthersUntilTheOutermostHoldEnds) {
  LockMap<std::string> locks;
  auto outer = locks.Lock("k");
  auto inner = locks.Lock("k");  // same thread: deepens the hold
  EXPECT_EQ(outer, inner);
  EXPECT_EQ(outer->codeDepth.load(), 2);

  std::atomic<bool> otherGotIt{false};
  std::thread other([&] {
    std::shared_ptr<LockKey<std::string>> held;
    otherGotIt = locks.TryLock("k", held);
  });
  other.join();
  EXPECT_FALSE(otherGotIt);

  inner->Dispose();
  EXPECT_EQ(locks.HeldCount(), 1u);  // still held at depth 1
  outer->Dispose();
  EXPECT_EQ(locks.HeldCount(), 0u);

  std::thread again([&] {
    std::shared_ptr<LockKey<std::string>> held;
    otherGotIt = locks.TryLock("k", held);
    if (otherGotIt) held->Dispose();
  });
  again.join();
  EXPECT_TRUE(otherGotIt);
}

TEST(ZConcurrentDict, NullResultsAndFlagsFollowEachOperationsRule) {
  Dict d;
  // Compute on an absent key returning null: stays absent, null given back.
  EXPECT_EQ(d.Compute("a",
                      [](bool has, const std::optional<std::string>&) {
                        EXPECT_FALSE(has);
                        return std::optional<std::string>{};
                      }),
            std::nullopt);
  EXPECT_FALSE(d.ContainsKey("a"));

  d.Set("a", "1");
  // ComputeIfPresent returning null removes the key and gives back (true, null).
  auto [present, next] =
      d.ComputeIfPresent("a", [](const std::optional<std::string>&) { return std::optional<std::string>{}; });
  EXPECT_TRUE(present);
  EXPECT_EQ(next, std::nullopt);
  EXPECT_FALSE(d.ContainsKey("a"));
  // ComputeIfPresent on an absent key changes nothing.
  auto [present2, next2] = d.ComputeIfPresent("a", [](const std::optional<std::string>&) -> std::optional<std::string> {
    ADD_FAILURE() << "called for an absent key";
    return "x";
  });
  EXPECT_FALSE(present2);
  EXPECT_FALSE(d.ContainsKey("a"));

  // ComputeIfAbsent: made once, then the existing value without calling the callback.
  auto [made, v] = d.ComputeIfAbsent("b", [] { return std::optional<std::string>("first"); });
  EXPECT_TRUE(made);
  EXPECT_EQ(v, "first");
  auto [made2, v2] = d.ComputeIfAbsent("b", []() -> std::optional<std::string> {
    ADD_FAILURE() << "called for a present key";
    return "second";
  });
  EXPECT_FALSE(made2);
  EXPECT_EQ(v2, "first");

  // Value types are always stored.
  ZConcurrentDict<int, int> counts;
  EXPECT_EQ(counts.Compute(7, [](bool, int) { return 0; }), 0);
  EXPECT_TRUE(counts.ContainsKey(7));
  EXPECT_THROW(counts.Get(8), std::out_of_range);
}

TEST(ZConcurrentDict, ACallbackMayStoreItsOwnKeyAndOtherKeysWithoutDeadlock) {
  Dict d;
  auto result = d.Compute("k", [&](bool, const std::optional<std::string>&) {
    d.Set("k", "inner");  // nested lock of the same key by the same thread
    d.Set("other", "o");  // another key of the same map
    return std::optional<std::string>("outer");
  });
  EXPECT_EQ(result, "outer");
  EXPECT_EQ(d.Get("k"), "outer");
  EXPECT_EQ(d.Get("other"), "o");
}

TEST(ZConcurrentDict, ACallbackThatThrowsReleasesTheKeyAndLeavesTheMapAsItWas) {
  Dict d;
  d.Set("k", "kept");
  EXPECT_THROW(d.Compute("k",
                         [](bool, const std::optional<std::string>&) -> std::optional<std::string> {
                           throw std::runtime_error("boom");
                         }),
               std::runtime_error);
  EXPECT_EQ(d.Get("k"), "kept");
  EXPECT_EQ(d.lockMap.HeldCount(), 0u);
  // Another thread can take the key at once.
  std::thread other([&] { d.Set("k", "after"); });
  other.join();
  EXPECT_EQ(d.Get("k"), "after");
}

TEST(ZConcurrentDict, ComputeOnOneHotKeyFromEightThreadsLosesNoUpdate) {
  ZConcurrentDict<std::string, int> d;
  constexpr int kThreads = 8, kEach = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) d.Compute("hot", [](bool has, int v) { return has ? v + 1 : 1; });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(d.Get("hot"), kThreads * kEach);
  EXPECT_EQ(d.lockMap.HeldCount(), 0u);
}

TEST(ZConcurrentDict, ASecondComputeOnTheKeyWaitsForTheFirstAndSeesItsValue) {
  Dict d;
  std::atomic<bool> insideFirst{false}, releaseFirst{false};
  std::optional<std::string> seenBySecond;
  std::thread first([&] {
    d.Compute("k", [&](bool, const std::optional<std::string>&) {
      insideFirst = true;
      while (!releaseFirst) std::this_thread::yield();
      return std::optional<std::string>("from-first");
    });
  });
  while (!insideFirst) std::this_thread::yield();
  std::atomic<bool> secondDone{false};
  std::thread second([&] {
    d.Compute("k", [&](bool has, const std::optional<std::string>& v) {
      EXPECT_TRUE(has);
      seenBySecond = v;
      return std::optional<std::string>("from-second");
    });
    secondDone = true;
  });
  // The second cannot finish while the first holds the key.
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_FALSE(secondDone);
  releaseFirst = true;
  first.join();
  second.join();
  EXPECT_EQ(seenBySecond, "from-first");
  EXPECT_EQ(d.Get("k"), "from-second");
}

TEST(ZConcurrentDict, ClearWaitsForAHeldKeyWhoseCallbackStoresTheKeyAgain) {
  // The callback's nested store re-enters a key it already holds while Clear is waiting: that must
  // complete (a re-entrant hold is not a new lock) and Clear then empties the map.
  Dict d;
  d.Set("x", "1");
  std::atomic<bool> inside{false}, clearing{false}, freshLocked{true};
  std::thread worker([&] {
    d.Compute("k", [&](bool, const std::optional<std::string>&) {
      inside = true;
      while (!d.lockMap.lockAll.load()) std::this_thread::yield();
      // New key locks are kept out while Clear waits...
      std::thread outsider([&] {
        std::shared_ptr<LockKey<std::string>> held;
        freshLocked = d.lockMap.TryLock("fresh", held);
      });
      outsider.join();
      // ...but the holder of a key may still deepen its hold.
      d.Set("k", "nested");
      return std::optional<std::string>("done");
    });
  });
  while (!inside) std::this_thread::yield();
  std::thread clearer([&] {
    clearing = true;
    d.Clear();
  });
  worker.join();
  clearer.join();
  EXPECT_EQ(d.Count(), 0u);
  EXPECT_FALSE(freshLocked.load());
  EXPECT_FALSE(d.lockMap.lockAll.load());
  d.Set("after", "ok");  // key locks are allowed again
  EXPECT_EQ(d.Get("after"), "ok");
}

TEST(ZQueue, ClearDrainsOldestFirstAndEnqueueAllKeepsOrder) {
  ZQueue<int> q;
  EXPECT_TRUE(q.Clear().empty());
  q.EnqueueAll(std::vector<int>{1, 2, 3});
  q.Enqueue(4);
  EXPECT_EQ(q.Clear(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(q.Count(), 0u);
}

TEST(ZLimitQueue, SettlesAtMaxSizePlusOneAndDropsTheOldest) {
  ZLimitQueue<int> q(100);
  for (int i = 1; i <= 101; ++i) q.Enqueue(i);
  EXPECT_EQ(q.Count(), 101u);
  q.Enqueue(102);  // finds 101 > 100: drops item 1 first
  EXPECT_EQ(q.Count(), 101u);
  auto items = q.Clear();
  EXPECT_EQ(items.front(), 2);
  EXPECT_EQ(items.back(), 102);
}
