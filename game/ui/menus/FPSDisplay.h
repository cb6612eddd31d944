// FPSDisplay: the frame-time overlay used while testing ("16.7 ms (60 fps)" at the lower left of a
// thin strip near the top of the screen). It survives scene loads. Depends on engine/ui and the SDK's
// singleton holders.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "sdk/core/Holders/SceneSingletons.h"

namespace Tavro {

/// Main thread only. Shown by Show() (the program calls it when the environment variable TAVRO_FPS
/// is 1).
class FPSDisplay : public Essentials::Scripts::Tools::PersistentSingleton<FPSDisplay> {
 public:
  std::string KindName() const override { return "FPSDisplay"; }

  /// Smoothed unscaled frame time, seconds.
  float deltaTime = 0.0f;

  void Start() override;
  void Update() override;

  /// The label's text for a frame time (seconds); empty for 0 or less.
  static std::string Format(float deltaTime);
  /// Makes the overlay (once).
  static FPSDisplay* Show();
  /// Registers the start hook that shows the overlay when TAVRO_FPS=1 (once per process).
  static void RegisterStartHook();

  eng::Text* label() const { return _label.get(); }

 private:
  eng::Routine Layout();
  eng::Ref<eng::Text> _label;
};

}  // namespace Tavro
