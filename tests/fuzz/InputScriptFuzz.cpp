// Input scripts (--input): any text either parses into events in time order, within the limits, or
// is refused with a ScriptError naming the file and line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/InputScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLogs();
  const std::string text = Fuzz::Text(data, size);
  std::vector<tavro::app::ScriptEvent> events;
  try {
    events = tavro::app::ParseInputScript(text, "fuzz.txt", 1.0 / 60.0);
  } catch (const tavro::app::ScriptError& e) {
    if (std::string(e.what()).rfind("fuzz.txt", 0) != 0) {
      std::fprintf(stderr, "error without the file name: %s\n", e.what());
      std::abort();
    }
    return 0;
  }
  double last = 0;
  for (const auto& event : events) {
    const double t = event.TimeSeconds(1.0 / 60.0);
    // Events keep to the limits and never go back in time.
    if (!(t >= 0 && t <= tavro::app::kMaxScriptSeconds + 1e-9) || t + 1e-9 < last) {
      std::fprintf(stderr, "event of line %d at %.17g s (previous %.17g s)\n", event.line, t, last);
      std::abort();
    }
    last = t;
  }
  return 0;
}
