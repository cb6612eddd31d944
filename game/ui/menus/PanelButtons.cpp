// Buttons that open panels.
#include "game/ui/menus/PanelButtons.h"

#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

bool PanelTemplateExists(const std::string& panelName) {
  return eng::Resources::Load<eng::Prefab>("UI/" + panelName) != nullptr;
}

// A null button gives false with nothing touched. A button whose template is missing is hidden and
// gets no listener.
bool BindPanelButton(const eng::Object* owner, eng::Button* button, const std::string& panelName,
                     std::function<void()> before) {
  if (!button) return false;
  const bool exists = PanelTemplateExists(panelName);
  button->gameObject()->SetActive(exists);
  if (!exists) return false;
  // The listener runs after this call has returned, so it keeps its own copies of the panel name
  // and of before; capturing the parameters by reference would leave them dangling.
  button->onClick.Add(owner, [panelName, before = std::move(before)] {
    AudioWrapper::Instance()->PlaySFX(SFX::Tap);
    if (before) before();
    if (PanelManager* panels = PanelManager::Instance()) panels->OpenPanel(panelName);
  });
  return true;
}

}  // namespace Tavro
