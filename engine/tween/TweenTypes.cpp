// TweenTypes: readable forms of tween ids.
#include "engine/tween/TweenTypes.h"

#include <cstdio>

namespace eng {

// Formats an id by the kind of value it holds, so that different kinds stay apart in a log: the
// text 42 prints in quotes, the number 42 as #42, an address after @.
std::string TweenId::ToString() const {
  if (const auto* text = std::get_if<std::string>(&_value)) {
    std::string quoted(1, '"');
    quoted.append(*text);
    quoted.push_back('"');
    return quoted;
  }
  if (const auto* number = std::get_if<std::int64_t>(&_value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "#%lld", static_cast<long long>(*number));
    return buffer;
  }
  if (const auto* address = std::get_if<const void*>(&_value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "@%p", *address);
    return buffer;
  }
  return "(none)";
}

}  // namespace eng
