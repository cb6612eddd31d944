// ReviveMilestone: a checkpoint that fires once and shows its label 1.1 s later.
#include "game/world/ReviveMilestone.h"

#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Text.h"

namespace Tavro {

// Prepares the upper-case label at the start; the first check-in then switches off the collider,
// starts the effect and reveals the label after a delay.
void ReviveMilestone::Start() {
  _activatedHash = eng::Animator::StringToHash("Activated");
  std::string upper = milestoneText;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (_text) _text->SetText(upper);
}

void ReviveMilestone::Checkin() {
  if (_checkin) return;
  _checkin = true;
  if (auto* box = GetComponent<eng::BoxCollider2D>()) box->SetEnabled(false);
  if (fx) fx->SetActive(true);
  if (_anim) _anim->SetInteger(eng::Animator::StringToHash("Activated"), 1);
  StartCoroutine(CoShowLabel());
}

eng::Routine ReviveMilestone::CoShowLabel() {
  co_await eng::Seconds{1.1f};
  if (_canvas) _canvas->SetActive(true);
}

}  // namespace Tavro
