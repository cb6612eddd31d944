// Sha1: lower-case hexadecimal SHA-1 digests through OpenSSL, for device ids.
#pragma once

#include <string>
#include <string_view>

namespace Zorvin {

/// The SHA-1 digest of the bytes of `text` as 40 lower-case hexadecimal digits. Thread-safe.
/// Throws std::runtime_error when OpenSSL cannot compute it.
std::string Sha1Hex(std::string_view text);

}  // namespace Zorvin
