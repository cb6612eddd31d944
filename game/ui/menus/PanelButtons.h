// PanelButtons: menu buttons that open a panel by name, shown only when the panel's template exists,
// so no button ever opens a missing panel. Depends on PanelManager, engine/res and engine/ui.
#pragma once

#include <string>

#include "engine/ui/Button.h"

namespace Tavro {

/// Whether the panel template "UI/<panelName>" is part of the build (loads nothing else).
bool PanelTemplateExists(const std::string& panelName);

/// Shows `button` only when the panel exists and, when it does, binds it to: the tap sound, then
/// `before` (when given), then opening the panel on top. `owner` ties the binding to its lifetime.
/// Returns whether the button is shown.
bool BindPanelButton(const eng::Object* owner, eng::Button* button, const std::string& panelName,
                     std::function<void()> before = {});

}  // namespace Tavro
