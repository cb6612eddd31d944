// TiledMapReader: helpers for reading Tiled tile data: base64 and zlib/gzip decoding, and merging
// solid tiles into boxes (greedy rows, then equal rows stacked). Depends on zlib.
#pragma once

#include <string>
#include <vector>

namespace eng::tiled {

/// A rectangle of tiles: column x, row y (row 0 at the top), in tiles.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

/// Decodes base64 (whitespace ignored); false on a character outside the alphabet.
bool DecodeBase64(const std::string& text, std::string& out);
/// Inflates zlib or gzip data that must come to exactly `expectedBytes`; false otherwise.
bool Inflate(const std::string& in, std::size_t expectedBytes, std::string& out);
/// Merges solid cells (row-major, `width` x `height`) into boxes: runs along each row first, then runs
/// with the same columns on consecutive rows into one box.
std::vector<Box> MergeSolidTiles(const std::vector<bool>& solid, int width, int height);

}  // namespace eng::tiled
