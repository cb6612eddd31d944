// The count-up number tween.
#include "game/ui/TweenExtension.h"

#include "engine/tween/Tweens.h"

namespace Tavro {

// Counts a label's number from one value to another, turning each value into text through a
// callback. The suffix overload just builds such a callback and calls this one, so the null check
// and the tween's target are handled in one place.
eng::Tween TweenExtension::DOTextInt(eng::Text* label, int initialValue, int finalValue, float duration,
                                     std::function<std::string(int)> convertor) {
  if (!label) return {};
  eng::Ref<eng::Text> target(label);
  label->SetText(convertor ? convertor(initialValue) : std::to_string(initialValue));
  // Runs after this call has returned, so it holds its own copies and tests the label before
  // writing.
  auto tween = eng::Tweens::CountUp(initialValue, finalValue, duration, [target, convertor](int value) {
    if (target) target->SetText(convertor ? convertor(value) : std::to_string(value));
  });
  tween.SetTarget(label);
  return tween;
}

eng::Tween TweenExtension::DOTextInt(eng::Text* label, int initialValue, int finalValue, float duration,
                                     const std::string& extension) {
  // With extension "/10", the value 7 reads "7/10".
  return DOTextInt(label, initialValue, finalValue, duration,
                   [extension](int value) { return std::to_string(value) + extension; });
}

}  // namespace Tavro
