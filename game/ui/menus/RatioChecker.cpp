// The UI scaler's match by screen shape.
#include "game/ui/menus/RatioChecker.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace Tavro {

void RatioChecker::Awake() { CheckScalerOnEditor(); }

float RatioChecker::CheckScalerOnEditor() {
  const eng::PlatformFacts& facts = eng::Application::platform();
  // 1080 by 2400 gives 0.45 and matches the width; 1080 by 1920 gives exactly 0.5625, outside the
  // band, and matches the height. A height of 0 or less falls back to 1, which avoids the division
  // and matches the height.
  const float aspect = facts.screenHeight > 0 ? static_cast<float>(facts.screenWidth) / facts.screenHeight : 1.0f;
  char line[64];
  std::snprintf(line, sizeof line, "RatioChecker: aspect %.4f", aspect);
  eng::Debug::Log(line);
  if (!scaler) scaler = GetComponent<eng::CanvasScaler>();
  if (scaler) scaler->matchWidthOrHeight = MatchFor(aspect);
  return aspect;
}

}  // namespace Tavro
