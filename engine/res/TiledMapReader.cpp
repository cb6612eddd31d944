// TiledMapReader: tile data decoding (CSV arrays, base64, zlib/gzip) and solid-box merging.
#include "engine/res/TiledMapReader.h"

#include <zlib.h>

#include <map>

namespace eng::tiled {

namespace {
// Three helpers that share no state: base64 text to bytes, zlib or gzip bytes to a block of known
// length, and a grid of solid cells to rectangles. Base64 text holding compressed tiles goes
// through DecodeBase64 first and its output then through Inflate. Both report bad input by
// returning false, and `out` may then hold partial data.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

bool DecodeBase64(const std::string& text, std::string& out) {
  out.clear();
  int bits = 0;
  unsigned buffer = 0;
  for (char c : text) {
    if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
    int v = Base64Value(c);
    if (v < 0) return false;
    // Six bits come in per character and a byte leaves once eight are waiting. For "TW", 19 and 22
    // give 1238 in 12 bits; 1238 >> 4 is 77, 'M', and 4 bits stay for the next character.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return true;
}

bool Inflate(const std::string& in, std::size_t expectedBytes, std::string& out) {
  out.assign(expectedBytes, '\0');
  z_stream zs{};
  // 15 + 32: accept both zlib and gzip headers.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&zs, Z_FINISH);
  std::size_t produced = out.size() - zs.avail_out;
  inflateEnd(&zs);
  // A short stream ends with too few bytes; a long one fills the buffer before reaching its end.
  // Both fail.
  return rc == Z_STREAM_END && produced == expectedBytes;
}

std::vector<Box> MergeSolidTiles(const std::vector<bool>& solid, int width, int height) {
  std::vector<Box> boxes;
  // Open boxes by their column span, each still growing downwards as long as the next row has the
  // same span.
  std::map<std::pair<int, int>, std::size_t> open;
  for (int y = 0; y < height; ++y) {
    std::map<std::pair<int, int>, std::size_t> next;
    int x = 0;
    while (x < width) {
      if (!solid[static_cast<std::size_t>(y) * width + x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < width && solid[static_cast<std::size_t>(y) * width + x]) ++x;
      auto span = std::make_pair(start, x);
      // Solid columns 2 to 4 on two rows both give the span (2, 5), so one box grows to height 2.
      if (auto it = open.find(span); it != open.end()) {
        ++boxes[it->second].height;
        next[span] = it->second;
      } else {
        boxes.push_back({start, y, x - start, 1});
        next[span] = boxes.size() - 1;
      }
    }
    open = std::move(next);
  }
  return boxes;
}

}  // namespace eng::tiled
