// JsonLimits: the one-pass check of a JSON text's size and nesting before it is parsed.
// Depends on the standard library only.
#include "engine/core/JsonLimits.h"

#include <cstdint>
#include <fstream>

namespace eng {

JsonLimitError::JsonLimitError(const std::string& message, std::size_t offset, std::size_t line, std::size_t column)
    : std::runtime_error(message), _offset(offset), _line(line), _column(column) {}

namespace {

JsonLimitError TooLarge(std::size_t limit, std::size_t size) {
  return JsonLimitError("larger than " + std::to_string(limit) + " bytes (" + std::to_string(size) + " bytes)", limit,
                        0, 0);
}

}  // namespace

std::optional<std::string> ReadBoundedText(const std::string& path, const JsonLimits& limits) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size >= 0 && static_cast<std::uint64_t>(size) > limits.maxBytes)
    throw TooLarge(limits.maxBytes, static_cast<std::size_t>(size));
  in.seekg(0);
  std::string text;
  if (size > 0) text.reserve(static_cast<std::size_t>(size));
  // Read at most one byte past the limit: a file that grows (or a pipe with no size) is still bounded.
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > limits.maxBytes) throw TooLarge(limits.maxBytes, text.size());
  }
  return text;
}

void CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) throw TooLarge(limits.maxBytes, text.size());
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      // A backslash escapes exactly the next byte ("\"" and "\\" included); \uXXXX needs no more,
      // since hex digits are never quotes or backslashes.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limits.maxDepth) {
          throw JsonLimitError("nested deeper than " + std::to_string(limits.maxDepth) + " levels (at line " +
                                   std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) + ")",
                               i, line, i - lineStart + 1);
        }
        break;
      case ']':
      case '}':
        // Unbalanced closers are the parser's to report; the count only needs to stay sane.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
}

}  // namespace eng
