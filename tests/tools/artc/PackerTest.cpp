/*
 * Checks the two layout functions, free packing and the fixed grid, by the geometry of their
 * results. Random but repeatable item sizes go in, and one shared helper tests the rules that hold
 * for both: sizes kept, everything inside the page, and enough distance between items. Exact
 * positions are checked only for the grid, where they follow from the pitch.
 */
#include "Packer.h"

#include <gtest/gtest.h>

#include <random>

using namespace artc;

namespace {

// Sides run from 1 to maxSide, so no item is empty. The seed makes the sizes repeatable with the
// same standard library.
std::vector<PackItem> RandomItems(unsigned seed, int count, int maxSide) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> side(1, maxSide);
  std::vector<PackItem> items;
  for (int i = 0; i < count; ++i) items.push_back({side(rng), side(rng)});
  return items;
}

// Every item inside the page with its border, and any two items at least 2 * border + padding
// apart (their extrusion bands never touch and `padding` free pixels stay between them).
void ExpectValidPacking(const PackResult& r, const std::vector<PackItem>& items, const PackOptions& o) {
  // A failed ASSERT leaves only this helper, which is enough to keep the loop from indexing
  // missing rectangles.
  ASSERT_EQ(r.rects.size(), items.size());
  const int gap = 2 * o.border + o.padding;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Rect& a = r.rects[i];
    EXPECT_EQ(a.w, items[i].w);
    EXPECT_EQ(a.h, items[i].h);
    EXPECT_GE(a.x - o.border, 0) << "item " << i;
    EXPECT_GE(a.y - o.border, 0) << "item " << i;
    EXPECT_LE(a.Right() + o.border, r.width) << "item " << i;
    EXPECT_LE(a.Bottom() + o.border, r.height) << "item " << i;
    // Growing one rectangle of the pair by the whole gap is enough. Touching edges must not count
    // as an intersection: in the grid test the first item ends at 33, grows by 4 to 37, and the
    // next one starts at exactly 37.
    const Rect grown{a.x - gap, a.y - gap, a.w + 2 * gap, a.h + 2 * gap};
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      EXPECT_FALSE(grown.Intersects(r.rects[j])) << "items " << i << " and " << j << " are closer than " << gap;
    }
  }
}

}  // namespace

TEST(MaxRectsPacker, PlacesEveryItemApartWithItsBorderAndPadding) {
  struct Case {
    unsigned seed;
    int count, maxSide, border, padding;
  };
  for (const Case c : {Case{1, 300, 40, 1, 2}, Case{2, 120, 130, 2, 0}, Case{3, 60, 300, 0, 0}, Case{4, 1, 64, 1, 2}}) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const auto items = RandomItems(c.seed, c.count, c.maxSide);
    const PackOptions o{c.border, c.padding, 4096};
    const auto r = PackMaxRects(items, o);
    ASSERT_TRUE(r.has_value());
    ExpectValidPacking(*r, items, o);
    // A power of two has a single bit set, so n & (n - 1) clears it to 0.
    EXPECT_EQ(r->width & (r->width - 1), 0) << "page width is a power of two";
    EXPECT_EQ(r->height & (r->height - 1), 0) << "page height is a power of two";
  }
}

TEST(MaxRectsPacker, GivesTheSameLayoutForTheSameItems) {
  const auto items = RandomItems(9, 80, 70);
  const auto a = PackMaxRects(items, {1, 2, 4096});
  const auto b = PackMaxRects(items, {1, 2, 4096});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->rects, b->rects);
  EXPECT_EQ(a->width, b->width);
}

TEST(MaxRectsPacker, ReportsItemsThatCannotFitTheLargestPage) {
  EXPECT_FALSE(PackMaxRects({{300, 20}}, {1, 2, 256}).has_value());
  // 256 px exactly fits only without border and padding.
  EXPECT_TRUE(PackMaxRects({{256, 256}}, {0, 0, 256}).has_value());
  // A border of 1 on both sides needs 256 + 2 = 258 px, more than the page allows.
  EXPECT_FALSE(PackMaxRects({{256, 256}}, {1, 0, 256}).has_value());
}

TEST(GridPacker, NumbersCellsRowByRowOnAFixedPitch) {
  const std::vector<PackItem> items(5, PackItem{32, 32});
  const PackOptions o{1, 2, 4096};
  const auto r = PackGrid(items, 3, 32, 32, o);
  ASSERT_TRUE(r.has_value());
  ExpectValidPacking(*r, items, o);
  // The pitch is 36, so with three columns item 2 starts at x 73 and item 3 opens the second row
  // at y 37.
  const int pitch = 32 + 2 * 1 + 2;
  EXPECT_EQ(r->rects[0], (Rect{1, 1, 32, 32}));
  EXPECT_EQ(r->rects[2], (Rect{1 + 2 * pitch, 1, 32, 32}));
  EXPECT_EQ(r->rects[3], (Rect{1, 1 + pitch, 32, 32}));
}
