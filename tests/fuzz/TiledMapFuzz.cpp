// Tiled maps (.tmj): any file either builds into the scene (and the built level runs two frames) or
// is refused with an AssetError naming the file. Objects come from the game's prefabs, so the kinds
// and fields of every game object are reached through a map too.
#include <cstddef>
#include <cstdint>

#include "engine/res/TiledLevel.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::RegisterGameKinds();
  const std::string file = Fuzz::ScratchDir() + "/maps/Fuzz.tmj";
  Fuzz::WriteFile(file, Fuzz::Text(data, size));
  Fuzz::BuildThenRun([&] { eng::TiledLevel::BuildMap(file); }, 2);
  return 0;
}
