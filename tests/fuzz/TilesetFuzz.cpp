// External tilesets (.tsj): a small map whose tile layer draws from the tileset under test; the
// tileset's facts (sizes, columns, margins, per-tile data) either build or are refused with an
// AssetError naming the map or the tileset.
#include <cstddef>
#include <cstdint>

#include "engine/res/TiledLevel.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Two tile layers (drawn and solid) using the first four tile numbers of the tileset.
constexpr const char* kMap = R"({"orientation": "orthogonal", "infinite": false, "width": 4, "height": 2,
  "tilewidth": 32, "tileheight": 32, "tilesets": [{"firstgid": 1, "source": "Fuzz.tsj"}],
  "layers": [
    {"type": "tilelayer", "name": "Decor", "width": 4, "height": 2, "data": [1, 2, 3, 4, 0, 2, 0, 4]},
    {"type": "tilelayer", "name": "Ground", "width": 4, "height": 2, "data": [0, 0, 0, 0, 1, 1, 3, 3],
     "properties": [{"name": "physics", "type": "bool", "value": true}]}]})";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::RegisterGameKinds();
  const std::string dir = Fuzz::ScratchDir() + "/tilesets";
  Fuzz::WriteFile(dir + "/Fuzz.tsj", Fuzz::Text(data, size));
  static const bool mapWritten = (Fuzz::WriteFile(dir + "/Map.tmj", kMap), true);
  (void)mapWritten;
  Fuzz::BuildThenRun([&] { eng::TiledLevel::BuildMap(dir + "/Map.tmj"); }, 1);
  return 0;
}
