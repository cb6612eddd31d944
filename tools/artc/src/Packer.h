// artc: places frame rectangles in an atlas page without overlap. Two layouts: MaxRects with the
// best-short-side-fit rule (dense, for sprites) and a fixed grid (for tile sets that level editors
// read by tile index).
#pragma once

#include "Image.h"

#include <optional>
#include <vector>

namespace artc {

/// What the packer needs of each item: its size in pixels, before spacing.
struct PackItem {
  int w = 0;
  int h = 0;
};

struct PackResult {
  int width = 0;            ///< page width in pixels (a power of two)
  int height = 0;           ///< page height in pixels (a power of two)
  std::vector<Rect> rects;  ///< per item, in input order: where its pixels go (spacing excluded)
};

/// Packing rules. `border` pixels are kept free around every item (its extrusion band), and
/// `padding` more pixels separate any two bands, so two items' pixels are at least
/// 2 * border + padding apart and every item keeps `border` pixels to the page edge.
struct PackOptions {
  int border = 1;
  int padding = 2;
  int maxSize = 4096;
};

/// Packs with MaxRects into the smallest power-of-two page (tried from 64 x 64 up, wide before
/// tall) that holds every item; nothing when even maxSize x maxSize is too small. Deterministic:
/// the same items give the same result.
std::optional<PackResult> PackMaxRects(const std::vector<PackItem>& items, const PackOptions& options);

/// Lays items out left to right in rows of `columns` cells of `cellW` x `cellH` (each cell also
/// holding the border and padding); an item larger than a cell is an error of the caller. Nothing
/// when the page would exceed maxSize.
std::optional<PackResult> PackGrid(const std::vector<PackItem>& items, int columns, int cellW, int cellH,
                                   const PackOptions& options);

}  // namespace artc
