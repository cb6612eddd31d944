// ForkPool: runs simulations in worker processes forked from this one, at most `jobs` at a time.
// Each job is a fresh process image of the caller as it was before any world (every kind registered,
// nothing built), so a run is the same as in a new program and runs never share state. The caller
// must be single-threaded when it forks. POSIX only.
#pragma once

#include <functional>
#include <vector>

#include "Simulation.h"

namespace tavro::autoplay {

class ForkPool {
 public:
  explicit ForkPool(int jobs) : _jobs(jobs < 1 ? 1 : jobs) {}

  /// Runs `job(i)` for i in [0, count) in worker processes; returns their results in order. A worker
  /// that crashes or exits without a result gives a RunResult with loaded == false.
  std::vector<RunResult> Run(std::size_t count, const std::function<RunResult(std::size_t)>& job);

  int jobs() const { return _jobs; }
  /// Simulations run so far.
  long long runs() const { return _runs; }

 private:
  int _jobs;
  long long _runs = 0;
};

}  // namespace tavro::autoplay
