// sfxgen: the error type of the synthesiser; every message names the file and the key at fault.
#pragma once

#include <stdexcept>
#include <string>

namespace sfxgen {

/// A fault in a sound description or an output path; what() is the full user-facing text.
class SynthError : public std::runtime_error {
 public:
  explicit SynthError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sfxgen
