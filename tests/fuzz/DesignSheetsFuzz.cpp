// Design sheets: any text either reads and files into the five tables or is refused with a
// SheetError naming the file, the sheet and the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/data/DesignSheets.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLogs();
  Tavro::Deserializer::Clear();
  try {
    const auto set = Tavro::SerializableSet::FromJsonText(Fuzz::Text(data, size), "fuzz.json");
    Tavro::Deserializer::Deserialize(set);
    // Every filed record is found again by its id.
    for (const auto& row : set.LuckyWheel) {
      if (Tavro::LuckyWheelSheet::Find(row.id) == nullptr) {
        std::fprintf(stderr, "wheel record %d not filed\n", row.id);
        std::abort();
      }
    }
  } catch (const Tavro::SheetError& e) {
    if (e.file().empty()) {
      std::fprintf(stderr, "sheet error without a file: %s\n", e.what());
      std::abort();
    }
  }
  return 0;
}
