// Names and resources of the sound and particle effects, read from their tables.
#include "game/ui/feedback/Feedback.h"

namespace Tavro {

std::string SFXName(SFX sfx) {
  const int v = static_cast<int>(sfx);
  return v >= 0 && v < kSfxCount ? kSfxRows[static_cast<std::size_t>(v)].name : "";
}

std::string EFXResource(EFX efx) {
  const int v = static_cast<int>(efx);
  return v >= 0 && v < kEfxCount ? kEfxRows[static_cast<std::size_t>(v)].resource : "";
}

}  // namespace Tavro
