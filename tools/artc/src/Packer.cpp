#include "Packer.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace artc {
namespace {

// The free-rectangle bookkeeping of one MaxRects page. Items are placed with their spacing
// included (w + 2*border + padding), and the page is shrunk by `padding` on the far sides so that
// the last column and row also keep their border inside the page.
class MaxRectsPage {
 public:
  MaxRectsPage(int w, int h) { _free.push_back({0, 0, w, h}); }

  std::optional<Rect> Insert(int w, int h) {
    int bestShort = std::numeric_limits<int>::max();
    int bestLong = std::numeric_limits<int>::max();
    std::optional<Rect> best;
    for (const Rect& f : _free) {
      if (f.w >= w && f.h >= h) {
        const int leftW = f.w - w, leftH = f.h - h;
        const int s = std::min(leftW, leftH), l = std::max(leftW, leftH);
        if (s < bestShort || (s == bestShort && l < bestLong)) {
          bestShort = s;
          bestLong = l;
          best = Rect{f.x, f.y, w, h};
        }
      }
    }
    if (best) {
      Place(*best);
    }
    return best;
  }

 private:
  void Place(const Rect& used) {
    std::vector<Rect> next;
    next.reserve(_free.size() * 2);
    for (const Rect& f : _free) {
      if (!f.Intersects(used)) {
        next.push_back(f);
        continue;
      }
      // Split the free rectangle into up to four maximal pieces around the used one.
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.Right() < f.Right()) next.push_back({used.Right(), f.y, f.Right() - used.Right(), f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.Bottom() < f.Bottom()) next.push_back({f.x, used.Bottom(), f.w, f.Bottom() - used.Bottom()});
    }
    // Drop rectangles contained in others (keep the first of equal ones).
    std::vector<Rect> pruned;
    pruned.reserve(next.size());
    for (std::size_t i = 0; i < next.size(); ++i) {
      bool contained = false;
      for (std::size_t j = 0; j < next.size() && !contained; ++j) {
        if (i != j && next[j].Contains(next[i]) && (next[i] != next[j] || j < i)) {
          contained = true;
        }
      }
      if (!contained) {
        pruned.push_back(next[i]);
      }
    }
    _free = std::move(pruned);
  }

  std::vector<Rect> _free;
};

std::optional<PackResult> TryPage(const std::vector<PackItem>& items, const std::vector<std::size_t>& order, int pageW,
                                  int pageH, const PackOptions& o) {
  const int spacing = 2 * o.border + o.padding;
  // The page's usable area starts at 0 and ends `padding` short of the edges: each placed cell
  // is item + 2*border + padding wide, with the item at (cell.x + border); the trailing padding
  // of a cell at the far edge would otherwise poke out.
  MaxRectsPage page(pageW + o.padding, pageH + o.padding);
  PackResult result{pageW, pageH, std::vector<Rect>(items.size())};
  for (std::size_t i : order) {
    const auto cell = page.Insert(items[i].w + spacing, items[i].h + spacing);
    if (!cell) {
      return std::nullopt;
    }
    result.rects[i] = {cell->x + o.border, cell->y + o.border, items[i].w, items[i].h};
  }
  return result;
}

}  // namespace

std::optional<PackResult> PackMaxRects(const std::vector<PackItem>& items, const PackOptions& o) {
  // Tall-and-large first packs densely; ties keep input order so the result is stable.
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int ma = std::max(items[a].w, items[a].h), mb = std::max(items[b].w, items[b].h);
    if (ma != mb) return ma > mb;
    return items[a].w * items[a].h > items[b].w * items[b].h;
  });
  long long area = 0;
  for (const PackItem& it : items) {
    area += static_cast<long long>(it.w + 2 * o.border + o.padding) * (it.h + 2 * o.border + o.padding);
  }
  for (int h = 64; h <= o.maxSize; h *= 2) {
    for (int w : {h, h * 2}) {
      if (w > o.maxSize || static_cast<long long>(w + o.padding) * (h + o.padding) < area) {
        continue;
      }
      if (auto r = TryPage(items, order, w, h, o)) {
        return r;
      }
    }
  }
  return std::nullopt;
}

std::optional<PackResult> PackGrid(const std::vector<PackItem>& items, int columns, int cellW, int cellH,
                                   const PackOptions& o) {
  const int pitchX = cellW + 2 * o.border + o.padding;
  const int pitchY = cellH + 2 * o.border + o.padding;
  const int cols = std::max(1, std::min<int>(columns, static_cast<int>(std::max<std::size_t>(items.size(), 1))));
  const int rows = static_cast<int>((items.size() + cols - 1) / cols);
  auto pow2 = [](int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
  };
  const int w = pow2(cols * pitchX - o.padding);
  const int h = pow2(std::max(1, rows * pitchY - o.padding));
  if (w > o.maxSize || h > o.maxSize) {
    return std::nullopt;
  }
  PackResult result{w, h, {}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
    result.rects.push_back({c * pitchX + o.border, r * pitchY + o.border, items[i].w, items[i].h});
  }
  return result;
}

}  // namespace artc
