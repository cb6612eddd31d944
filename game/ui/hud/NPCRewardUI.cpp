// The message toast.
#include "game/ui/hud/NPCRewardUI.h"

#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {
namespace {

// Fills, shows and times a short message. NotifyMessage gets the toast from the scene's registry,
// opens it and passes the text to SetContent, which sets the label and starts the coroutine that
// switches the object off.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text; the replacement for "{" contains "{" itself, so
  // restarting at the match would never end.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

float NPCRewardUI::ClampDuration(float duration) {
  // Out of range means the default, not the nearest limit: 0.2 and 12 both give 2 seconds.
  return duration < kMinDuration || duration > kMaxDuration ? kDefaultDuration : duration;
}

std::string NPCRewardUI::ChangeContentFormat(const std::string& content) {
  if (content.find("{0}") == std::string::npos) return content;
  return ReplaceAll(ReplaceAll(content, "{", "<color=#FFB400>{"), "}", "}</color>");
}

void NPCRewardUI::SetContent(const std::string& content, float duration, const std::string& highlightContent) {
  std::string shown = content;
  if (!highlightContent.empty()) {
    // Only {0} is filled; any other brace in a message is shown as written.
    shown = ReplaceAll(ChangeContentFormat(content), "{0}", highlightContent);
  }
  if (txtContent) txtContent->SetText(shown);
  StartCoroutine(HideAfter(ClampDuration(duration)));
}

eng::Routine NPCRewardUI::HideAfter(float seconds) {
  co_await eng::RealSeconds{seconds};
  gameObject()->SetActive(false);
}

void NotifyMessage(const std::string& message, const std::string& highlight) {
  PanelManager* panels = PanelManager::Instance();
  if (!panels) {
    eng::Debug::LogWarning("NotifyMessage: no panel registry in this scene for \"" + message + "\"");
    return;
  }
  // The cast gives null both for a missing panel and for one of another kind, so either is
  // skipped.
  auto* toast = dynamic_cast<NPCRewardUI*>(panels->GetPanel("NPCReward"));
  if (!toast) return;
  panels->OpenPanel(toast);
  toast->SetContent(message, NPCRewardUI::kDefaultDuration, highlight);
}

}  // namespace Tavro
