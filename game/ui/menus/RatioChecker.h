// RatioChecker: fits the UI scaler to the screen's shape: tall phone screens (aspect 0.42 up to 9:16)
// match the design width, every other screen the height. Depends on engine/ui and the platform facts.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasScaler.h"

namespace Tavro {

/// On the UI root. Main thread only.
class RatioChecker : public eng::Component {
 public:
  std::string KindName() const override { return "RatioChecker"; }

  /// The scaler to set (the one on this object when unset).
  eng::Ref<eng::CanvasScaler> scaler;

  void Awake() override;
  /// Sets the scaler for the screen's aspect (width / height) and returns it.
  float CheckScalerOnEditor();

  /// 0 (match width) for 0.42 <= aspect < 0.5625, else 1 (match height).
  static float MatchFor(float aspect) { return aspect >= 0.42f && aspect < 0.5625f ? 0.0f : 1.0f; }
};

}  // namespace Tavro
