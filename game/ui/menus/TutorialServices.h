// TutorialServices: which steps of the controls tutorial the player has confirmed, stored under
// "TutorialServices.Verify", and the start of the tutorial overlay in a level. Depends on
// engine/store, engine/res and engine/ui.
#pragma once

#include <vector>

namespace Tavro {

/// Static; main thread only.
class TutorialServices {
 public:
  /// The number of tutorial steps (move, jump, shoot, go down, punch).
  static constexpr int kStepCount = 5;
  /// Stored setting: every verified id in decimal followed by "|", in the order verified.
  static constexpr const char* kStoreKey = "TutorialServices.Verify";

  /// The verified step ids, in the order verified.
  static inline std::vector<int> Steps;

  /// Every step id 0..4 is verified (repeated entries count once).
  static bool IsVerified();
  /// Reads the stored steps (run once when the application starts). A part that is not a step id (0..4) is
  /// skipped with a logged error; nothing else of the stored text is lost.
  static void VerifyTutorial();
  /// Nothing once verified; otherwise the overlay "UI/[Tutorial]" is made under the UI scaler of the
  /// touch controls' canvas (else the scene's first one), when there is one and the build has the
  /// overlay.
  static void InitTutorialIfNeeded();
  static bool IsStepVerified(int stepId);
  /// Appends the step and stores the list; a step already verified or out of range adds nothing.
  static void VerifyStep(int stepId);

  /// Registers VerifyTutorial as a start hook after the first scene's load (once per process).
  static void RegisterStartHook();
};

}  // namespace Tavro
