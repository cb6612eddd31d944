// Prefabs and UI templates (one format): any text either parses, instantiates into the scene and runs
// two frames, or is refused with an AssetError naming the file.
#include <cstddef>
#include <cstdint>

#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::RegisterGameKinds();
  Fuzz::BuildThenRun(
      [&] {
        auto prefab = eng::Prefab::Parse(Fuzz::Text(data, size), "fuzz.json", "Prefabs/Fuzz");
        eng::Instantiate(prefab);
      },
      2);
  return 0;
}
