// NotifyPanel: the fixed notice (panel "NotifyPanel") shown when a rewarded ad fails. Depends on
// APanel and the UI text widget.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// Shows its notice for 3 real seconds each time it opens, then hides. Main thread only.
class NotifyPanel : public APanel {
 public:
  std::string KindName() const override { return "NotifyPanel"; }

  static constexpr float kShownSeconds = 3.0f;

  /// The notice label; its default text is the template's.
  eng::Ref<eng::Text> textNotify;

  void OnEnable() override;
  void SetText(const std::string& text);

 private:
  eng::Routine HideLater();
};

}  // namespace Tavro
