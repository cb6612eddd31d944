// LabelShadow: a drop shadow for a label: a darker copy drawn just before it (the previous sibling),
// following the label's text, size and font. Depends on engine/ui.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Tavro {

/// On the shadow's own Text object. Main thread only.
class LabelShadow : public eng::Component {
 public:
  std::string KindName() const override { return "LabelShadow"; }
  void Awake() override { Follow(); }
  void LateUpdate() override { Follow(); }

  /// The label this shadow follows.
  eng::Ref<eng::Text> source;
  /// Copies the text, size, font, alignment and shown state of `source`.
  void Follow();
};

}  // namespace Tavro
