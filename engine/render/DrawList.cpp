// DrawList: back-to-front ordering.
#include "engine/render/DrawList.h"

#include <algorithm>

namespace eng {

void DrawList::Sort() {
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortLayer != b.sortLayer) return a.sortLayer < b.sortLayer;
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    if (a.z != b.z) return a.z > b.z;  // z points into the screen: farther draws first
    return a.sequence < b.sequence;
  });
}

}  // namespace eng
