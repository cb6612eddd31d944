// JsonLimits: reading JSON from outside the program (assets, stored files, network answers) under a
// size limit and a nesting limit. Depends on nlohmann-json and the standard library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

/// The bounds a JSON text must keep to before it is parsed. Files and answers come from outside the
/// program (a designer's editor, a damaged disk, a server), so a text that is far larger or deeper
/// than any real one is refused with a clear error instead of taking the memory or the stack of the
/// process: tree walks over a parsed value (dump, copy, comparison, our own readers) recurse once per
/// level, so 100,000 levels would overflow a worker's stack.
struct JsonLimits {
  /// Default size limit: 16 MiB. The largest level file is under 100 KB; stored pools and answers
  /// have tighter limits of their own where their format says so.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{16} << 20;
  /// Default nesting limit: 128 levels of arrays and objects. The deepest asset (a UI template) uses
  /// about a dozen.
  static constexpr int kDefaultMaxDepth = 128;

  /// Largest accepted text, in bytes (the text as read, before parsing).
  std::size_t maxBytes = kDefaultMaxBytes;
  /// Deepest accepted nesting: `[]` and `{}` are one level, `[[1]]` two; a bare value is zero.
  int maxDepth = kDefaultMaxDepth;
};

/// A JSON text that breaks a JsonLimits bound. `what()` is one line: "nested deeper than 128 levels
/// (at line 3, column 17)" or "larger than 16777216 bytes (20000000 bytes)".
class JsonLimitError : public std::runtime_error {
 public:
  /// `offset` is the byte where the bound was crossed (0-based); line and column count from 1.
  JsonLimitError(const std::string& message, std::size_t offset, std::size_t line, std::size_t column);

  /// Byte offset (0-based) of the bracket that went too deep, or the size limit for a too-large text.
  std::size_t offset() const { return _offset; }
  /// Line (1-based) of that byte; 0 for a too-large text.
  std::size_t line() const { return _line; }
  /// Column (1-based, in bytes) of that byte; 0 for a too-large text.
  std::size_t column() const { return _column; }

 private:
  std::size_t _offset;
  std::size_t _line;
  std::size_t _column;
};

/// Checks `text` against `limits` without parsing it: one pass, no recursion, brackets inside
/// strings (escapes included) are not counted. Throws JsonLimitError on a break; a text that is not
/// JSON at all passes and is left to the parser to refuse. Any thread.
void CheckJsonLimits(std::string_view text, const JsonLimits& limits = {});

/// Reads the whole file at `path` for parsing. Returns nullopt when it cannot be opened; throws
/// JsonLimitError when the file is larger than `limits.maxBytes`, checked before anything is read.
/// Any thread.
std::optional<std::string> ReadBoundedText(const std::string& path, const JsonLimits& limits = {});

/// Parses `text` as a `BasicJson` (nlohmann::json, nlohmann::ordered_json, ...) after
/// CheckJsonLimits. Throws JsonLimitError for a break of the limits, `BasicJson::parse_error` for
/// text that is not JSON and `BasicJson::out_of_range` (406) for a number too large for a double
/// (`1e400`): catch `BasicJson::exception` for both. Any thread.
template <class BasicJson = nlohmann::json>
BasicJson ParseBoundedJson(std::string_view text, const JsonLimits& limits = {}) {
  CheckJsonLimits(text, limits);
  // The parser takes a NUL byte for the end of the text, so "{}\0<anything>" would read as "{}" and
  // the bytes after it would go on unchecked. JSON holds no raw NUL anywhere: such a text is not JSON.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const std::size_t lineStart = text.rfind('\n', nul);
    nlohmann::detail::position_t at;
    at.chars_read_total = nul + 1;
    at.chars_read_current_line = lineStart == std::string_view::npos ? nul + 1 : nul - lineStart;
    at.lines_read = static_cast<std::size_t>(std::count(text.begin(), text.begin() + nul, '\n'));
    throw BasicJson::parse_error::create(101, at, "syntax error: a NUL byte, which JSON text never holds", nullptr);
  }
  return BasicJson::parse(text.begin(), text.end());
}

/// Like ParseBoundedJson, without exceptions: returns the empty string and sets `out` on success, or
/// the one-line reason ("nested deeper than 128 levels (at line 1, column 129)", or the parser's
/// message) and leaves `out` alone. Any thread.
template <class BasicJson = nlohmann::json>
std::string TryParseBoundedJson(std::string_view text, BasicJson& out, const JsonLimits& limits = {}) {
  try {
    out = ParseBoundedJson<BasicJson>(text, limits);
    return {};
  } catch (const JsonLimitError& e) {
    return e.what();
  } catch (const nlohmann::json::exception& e) {
    return e.what();
  }
}

}  // namespace eng
