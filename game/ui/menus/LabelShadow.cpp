// A label's drop shadow.
#include "game/ui/menus/LabelShadow.h"

#include "engine/core/GameObject.h"

namespace Tavro {

// Copies the source label onto this object's own Text, on waking and at every late update; colour
// stays the shadow's own.
void LabelShadow::Follow() {
  auto* shadow = GetComponent<eng::Text>();
  if (!shadow || !source) return;
  if (shadow->text != source->text) shadow->text = source->text;
  shadow->fontSize = source->fontSize;
  shadow->font = source->font;
  shadow->alignment = source->alignment;
  if (shadow->enabled() != source->enabled()) shadow->SetEnabled(source->enabled());
}

}  // namespace Tavro
