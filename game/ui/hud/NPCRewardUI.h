// NPCRewardUI: the message toast (panel "NPCReward") and the one notify-message body every screen
// uses. Depends on APanel, PanelManager and the UI text widget.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// A short message over the screen that hides itself. Main thread only.
class NPCRewardUI : public APanel {
 public:
  std::string KindName() const override { return "NPCRewardUI"; }

  /// Shortest and longest time a toast is shown; a duration outside gives kDefaultDuration.
  static constexpr float kMinDuration = 0.5f;
  static constexpr float kMaxDuration = 10.0f;
  static constexpr float kDefaultDuration = 2.0f;

  /// The rich-text label of the message.
  eng::Ref<eng::Text> txtContent;

  /// Shows `content` (with `highlightContent` put in for {0}, in orange, when it is given), then hides
  /// the panel after `duration` real seconds, so a toast over a frozen game still goes. A second
  /// call while a toast shows changes the text and keeps the first call's timer.
  void SetContent(const std::string& content, float duration, const std::string& highlightContent);
  /// `content` with each "{" and "}" wrapped in an orange colour tag when it contains "{0}".
  static std::string ChangeContentFormat(const std::string& content);
  /// The duration a toast is actually shown for.
  static float ClampDuration(float duration);

 private:
  eng::Routine HideAfter(float seconds);
};

/// Opens the toast of the current scene's panel registry with `message` for 2 seconds; logged and
/// skipped when the scene has no registry or no toast template.
void NotifyMessage(const std::string& message, const std::string& highlight = "");

}  // namespace Tavro
