// TweenExtension: the count-up number tween of coin and point labels. Depends on engine/tween and the
// UI text widget.
#pragma once

#include <functional>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Tavro {

class TweenExtension {
 public:
  /// Runs an integer from `initialValue` to `finalValue` over `duration` seconds of game time and
  /// writes `convertor(value)` into `label` on every change (the first value at once, the last one
  /// always). The tween targets the label: it stops when the label is destroyed. A null label
  /// gives an inactive handle.
  static eng::Tween DOTextInt(eng::Text* label, int initialValue, int finalValue, float duration,
                              std::function<std::string(int)> convertor);
  /// The same, writing the number in decimal followed by `extension` (nothing when empty).
  static eng::Tween DOTextInt(eng::Text* label, int initialValue, int finalValue, float duration,
                              const std::string& extension);
};

}  // namespace Tavro
