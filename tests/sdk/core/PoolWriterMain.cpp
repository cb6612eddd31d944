// Child process of the pool crash test: saves a large pool again and again, each generation with
// every value changed, until it is killed. Prints "ready" once the first generation is on disk.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "sdk/core/Data/ZDataPool.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR KEYS\n", argv[0]);
    return 2;
  }
  eng::Debug::SetEnabled(false);
  eng::Application::SetPersistentDataPath(argv[1]);
  Zorvin::ZFile::Init();
  const int keys = std::atoi(argv[2]);
  Zorvin::ZDataPool pool;
  // Carry on from what is on disk, so generations keep rising over many runs.
  long generation = pool.GetOrDefault<long>("generation", 0);
  for (bool first = true;; first = false) {
    ++generation;
    pool.Save<long>("generation", generation);
    const std::string value = "value of generation " + std::to_string(generation);
    for (int i = 0; i < keys; ++i) pool.Save<std::string>("key" + std::to_string(i), value);
    if (!pool.SaveData()) return 1;
    if (first) {
      std::printf("ready\n");
      std::fflush(stdout);
    }
  }
}
