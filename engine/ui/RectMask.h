// RectMask: clips the drawing and the hit testing of everything below an object to its rect.
// Depends on engine/core.
#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Children outside the rect of this object are neither drawn nor hit (scroll view viewports).
/// The clip is the axis-aligned world rect of the object. Main thread only.
class RectMask : public Component {
 public:
  std::string KindName() const override { return "RectMask"; }
};

}  // namespace eng
