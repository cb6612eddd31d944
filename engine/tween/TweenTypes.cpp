// TweenTypes: readable forms of tween ids.
#include "engine/tween/TweenTypes.h"

#include <cstdio>

namespace eng {

std::string TweenId::ToString() const {
  if (const auto* text = std::get_if<std::string>(&_value)) return "\"" + *text + "\"";
  if (const auto* number = std::get_if<std::int64_t>(&_value)) return "#" + std::to_string(*number);
  if (const auto* address = std::get_if<const void*>(&_value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "@%p", *address);
    return buffer;
  }
  return "(none)";
}

}  // namespace eng
