// The window seam for builds without a front end: headless only, no screenshots.
#include "app/Window.h"

#include "engine/core/Debug.h"

namespace tavro::app {

bool WindowAvailable() { return false; }
int RunWindowed(eng::World&, const Options&) { return 1; }
bool RenderScreenshot(eng::World&, const std::string& path) {
  eng::Debug::LogError("this build has no renderer; cannot write " + path);
  return false;
}

void ShowFatalError(const std::string&) {}

}  // namespace tavro::app
