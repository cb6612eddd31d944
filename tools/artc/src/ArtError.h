// artc: the error type of the art compiler. Every message names the file (and, where known, the
// key or line) and says what was expected, so a broken source is found without a debugger.
#pragma once

#include <stdexcept>
#include <string>

namespace artc {

/// A fault in an art source, a manifest or an output path; what() is the full user-facing text.
class ArtError : public std::runtime_error {
 public:
  explicit ArtError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace artc
