// Analytics answers: any answer of the batch path is read (its per-message errors logged) or refused
// with a ZSdkException; the single path's answer check never throws.
#include <cstddef>
#include <cstdint>

#include "sdk/analytics/LogWrappers.h"
#include "sdk/core/Utils/ZExceptions.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLogs();
  const std::string answer = Zorvin::StripControlCharacters(Fuzz::Text(data, size));
  Zorvin::BatchWrapper batch{std::vector<Zorvin::DataWrapper>{}};
  try {
    batch.ValidateResponse(answer);
  } catch (const Zorvin::ZSdkException&) {
  }
  Zorvin::DataWrapper single(std::string("{}"), 0, "fuzz");
  single.ValidateResponse(answer);
  return 0;
}
