// Stored game records (progress, levels, skins, gifts, leaderboards): any stored text reads as each
// record as Ok, Nothing or Unreadable, never throws; a record read Ok writes a text that reads back
// to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/data/GameRecords.h"
#include "game/data/LeaderBoardData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
template <class T>
void RoundTrip(const std::string& text, const char* kind) {
  const auto read = Tavro::ReadRecord<T>(text);
  if (read.status != Tavro::ReadStatus::Ok) return;
  const std::string written = Tavro::ToJsonText(read.value);
  const auto again = Tavro::ReadRecord<T>(written);
  if (again.status != Tavro::ReadStatus::Ok || Tavro::ToJsonText(again.value) != written) {
    std::fprintf(stderr, "%s: %s does not read back (%s)\n", kind, written.c_str(), again.error.c_str());
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLogs();
  const std::string text = Fuzz::Text(data, size);
  RoundTrip<Tavro::Resource>(text, "Resource");
  RoundTrip<Tavro::Level>(text, "Level");
  RoundTrip<Tavro::OldGameProcess>(text, "OldGameProcess");
  RoundTrip<Tavro::Skin>(text, "Skin");
  RoundTrip<Tavro::Gift>(text, "Gift");
  RoundTrip<Tavro::FakeBoardData>(text, "FakeBoardData");
  auto skins = Tavro::ReadRecord<Tavro::SkinCollection>(text);
  if (skins.status == Tavro::ReadStatus::Ok) {
    // What the game does with a stored collection: fill it up to the sheet's skins, use the current one.
    Tavro::SkinCollection& c = skins.value;
    c.InitListIfNeeded(12);
    c.SetCurrentSkin(c.currentSkin);
    (void)c.IsSkinUnlocked(c.currentSkin);
    c.IncreaseAdsReached(c.currentSkin);
    (void)c.GetAdsReached(c.currentSkin);
    RoundTrip<Tavro::SkinCollection>(Tavro::ToJsonText(c), "SkinCollection");
  }
  return 0;
}
