// SnapshotTree: a search's runs as a tree of live processes, so trying a plan's extension costs only
// the new segments. The tree's root process builds the level from a clean start (LiveRun::Start);
// a snapshot is a process that has played a plan's input up to the frame before the plan's end and
// waits. A request forks a snapshot (copy-on-write: the whole simulation is copied as it is) and the
// copy plays the added segments: to the plan's end and the settle time, to report the result the
// search judges, or, to keep, up to the frame before the end, to wait in turn as the longer plan's
// snapshot. A run from a snapshot is the run of the whole plan from a clean start: the game is
// single-threaded and deterministic headless, and the root refuses to serve when the built level
// has started a thread. Linux and POSIX only (fork, socket pairs, descriptor passing, a subreaper).
//
// At most `jobs` copies play at a time; a snapshot no longer wanted is dropped (its process ends).
// A fork costs more the longer the line of forks above it (the kernel links every copy to each of
// its ancestors' memory), so the search makes a long plan's snapshot from the root now and then.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Simulation.h"

namespace tavro::autoplay {

class SnapshotTree {
 public:
  using Id = int;
  /// The snapshot of the empty plan (the level just built).
  static constexpr Id kRoot = 0;

  /// Forks the tree's root, which builds `map`. `settleFrames`: frames run with no input after a
  /// plan's end before its result is taken (SimOptions::settleFrames).
  SnapshotTree(const std::string& map, int jobs, int settleFrames = SimOptions{}.settleFrames);
  /// Ends every process of the tree and waits for them.
  ~SnapshotTree();
  SnapshotTree(const SnapshotTree&) = delete;
  SnapshotTree& operator=(const SnapshotTree&) = delete;

  /// False when the root could not build the level or refused to serve (the reason is in error()).
  bool ok() const { return _ok; }
  const std::string& error() const { return _error; }

  struct Request {
    Id from = kRoot;
    Plan segments;  ///< played after the snapshot's plan
    /// false: play to the end and the settle time and report the result; true: make the longer
    /// plan's snapshot (no result but `loaded`).
    bool keep = false;
  };
  struct Reply {
    RunResult result;  ///< as Simulate reports the whole plan from a clean start (loaded == false: failed)
    Id snapshot = -1;  ///< the longer plan's snapshot, or -1 (not asked, the run ended before, or it failed)
  };
  /// Plays every request, at most `jobs` at a time, and calls `done(i, reply)` for each as it
  /// arrives (in no particular order). A snapshot `done` is given belongs to the caller: Drop it
  /// when it is no longer wanted.
  void Extend(const std::vector<Request>& requests, const std::function<void(std::size_t, Reply&)>& done);
  /// Ends a snapshot's process. Snapshots made from it stay.
  void Drop(Id id);
  /// Snapshots alive (the root included).
  std::size_t alive() const { return _nodes.size(); }
  /// Runs played so far.
  long long runs() const { return _runs; }

 private:
  struct Node {
    int fd = -1;
  };
  std::map<Id, Node> _nodes;
  Id _nextId = 1;
  int _jobs;
  int _rootPid = -1;
  bool _ok = false;
  std::string _error;
  long long _runs = 0;
};

}  // namespace tavro::autoplay
