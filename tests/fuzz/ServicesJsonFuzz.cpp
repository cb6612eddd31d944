// services.json: any text gives settings within their documented ranges, each bad key reported with
// the file's name and left at its default; nothing throws.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "services/ServiceSettings.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Parses the input as services.json and then checks the settings field by field. The first breach
// prints its reason and aborts, which makes the fuzzer report the input; an exception from the
// parser is not caught and ends the run too.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "services.json: %s\n", what);
    std::abort();
  }
}
void CheckFormat(const Tavro::Services::AdFormatSettings& f) {
  Check(f.fillRate >= 0 && f.fillRate <= 1, "fill rate out of 0..1");
  Check(f.failureRate >= 0 && f.failureRate <= 1, "failure rate out of 0..1");
  // A comparison with NaN is false, so stating each bound as >= 0 turns NaN away too, where a test
  // for < 0 would let it through.
  Check(f.loadDelay >= 0 && f.videoLength >= 0 && f.closeAfter >= 0, "negative or NaN time");
  // Equal bounds pass, so a fixed revenue such as 0.5 to 0.5 is in order.
  Check(f.revenueMin >= 0 && f.revenueMin <= f.revenueMax && f.revenueMax <= 1000, "revenue range");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLogs();
  const auto s = Tavro::Services::ServicesSettings::Parse(Fuzz::Text(data, size), "fuzz/services.json");
  // rfind from position 0 can match only at the start, so the line must begin with the file's
  // name.
  for (const auto& line : s.errors) Check(line.rfind("fuzz/services.json", 0) == 0, "error line without the file");
  CheckFormat(s.ads.banner);
  CheckFormat(s.ads.interstitial);
  CheckFormat(s.ads.rewarded);
  Check(s.ads.retryDelay >= 0, "negative or NaN retry delay");
  Check(s.ads.revenueMissingRate >= 0 && s.ads.revenueMissingRate <= 1, "revenue missing rate out of 0..1");
  Check(!s.ads.networks.empty(), "no ad network");
  Check(s.consent.updateDelay >= 0, "negative or NaN consent delay");
  Check(s.attribution.conversionDelay >= 0, "negative or NaN conversion delay");
  for (const std::string* text : {&s.attribution.mediaSource, &s.attribution.campaign, &s.attribution.adSet})
    Check(!text->empty() && text->size() <= 100, "attribution text of 1 to 100 characters");
  return 0;
}
