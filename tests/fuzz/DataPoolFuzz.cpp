// The data pool file: any file either loads (each member's text then reads as every type the SDK
// keeps in the pool, or is refused) or is kept aside; a loaded pool saves
// and loads again with every member unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "sdk/config/ConfigResponse.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Data/DateTime.h"
#include "sdk/core/Data/ZDataPool.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Every pool operation catches whatever a read throws (a record's own reader may throw its own
// error kind, as the config's maps do), so any std::exception is a refused text here; anything else
// (a crash, a sanitizer report) is a fault.
template <class T>
void ReadAs(const std::string& text) {
  try {
    (void)Zorvin::JsonUtil::FromJson<T>(text);
  } catch (const std::exception&) {
  }
}
void ReadAsEveryType(const std::string& text) {
  ReadAs<std::int32_t>(text);
  ReadAs<std::int64_t>(text);
  ReadAs<std::string>(text);
  ReadAs<std::optional<std::int32_t>>(text);
  ReadAs<std::optional<std::int64_t>>(text);
  ReadAs<std::optional<double>>(text);
  ReadAs<Zorvin::DateTime>(text);
  ReadAs<std::optional<Zorvin::DateTime>>(text);
  ReadAs<Zorvin::InAppDataMap>(text);
  ReadAs<Zorvin::OrderedJson>(text);
  ReadAs<Zorvin::ConfigResponse>(text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLogs();
  Fuzz::UseScratchDataDir();
  const std::filesystem::path folder = Fuzz::ScratchDir() + "/data/data/Fuzz";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  Fuzz::WriteFile((folder / "Pool.txt").string(), Fuzz::Text(data, size));
  Zorvin::ZDataPool pool("Fuzz/Pool");
  const auto entries = pool.cache.Snapshot();
  for (const auto& [key, text] : entries)
    if (text) ReadAsEveryType(*text);
  if (entries.empty()) return 0;
  if (!pool.SaveData()) {
    std::fprintf(stderr, "the pool did not save\n");
    std::abort();
  }
  Zorvin::ZDataPool again("Fuzz/Pool");
  for (const auto& [key, text] : entries) {
    std::optional<std::string> reread;
    if (!again.cache.TryGetValue(key, reread) || reread != text) {
      std::fprintf(stderr, "pool member \"%s\" lost or changed by a save\n", key.c_str());
      std::abort();
    }
  }
  return 0;
}
