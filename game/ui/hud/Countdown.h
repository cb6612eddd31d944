// Countdown: the banner with the level number and START that opens every level. Depends on the UI
// widgets and engine/tween.
#pragma once

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tavro {

/// Shown at the start of a level, then folds away. Main thread only.
class Countdown : public eng::Component {
 public:
  std::string KindName() const override { return "Countdown"; }

  eng::Ref<eng::Image> fadeImage;
  eng::Ref<eng::Text> countText;
  /// Raised when the banner has gone.
  static inline eng::Event<> OnCountDownComplete;

  /// Shows the banner for the HUD's level at full size and opacity.
  void Reset();
  /// Reset, then after 0.5 s the background folds to no height over 0.7 s while the text fades out
  /// (from 0.125 s, over 0.25 s); then the banner hides and OnCountDownComplete is raised.
  void Begin();
  void OnDestroy() override;

 private:
  eng::Tween _sequence;
};

}  // namespace Tavro
