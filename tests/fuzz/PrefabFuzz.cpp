// Prefabs and UI templates (one format): any text either parses, instantiates into the scene and runs
// two frames, or is refused with an AssetError naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/res/AssetError.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::RegisterGameKinds();
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  try {
    auto prefab = eng::Prefab::Parse(Fuzz::Text(data, size), "fuzz.json", "Prefabs/Fuzz");
    eng::Instantiate(prefab);
  } catch (const eng::AssetError& e) {
    if (e.file().empty()) {
      std::fprintf(stderr, "asset error without a file: %s\n", e.what());
      std::abort();
    }
    return 0;
  }
  world.Tick();
  world.Tick();
  return 0;
}
