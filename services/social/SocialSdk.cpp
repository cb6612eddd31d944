// SocialSdk desktop stand-in.
#include "services/social/SocialSdk.h"

#include "engine/core/Debug.h"

namespace Tavro::Services {

namespace {
bool gInitialized = false;
}

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
  if (!gInitialized) {
    gInitialized = true;
    eng::Debug::Log("Social SDK init complete");
  }
  // Runs on repeat calls too, and after the flag is set, so a callback that checks IsInitialized()
  // gets true.
  if (onInitComplete) onInitComplete();
}

bool SocialSdk::IsInitialized() { return gInitialized; }

void SocialSdk::Reset() { gInitialized = false; }

}  // namespace Tavro::Services
