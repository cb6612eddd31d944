// Writes small PCM WAV files for audio tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Testing {

// Bytes go out lowest first, as RIFF expects, whatever the host's own byte order: 0x01020304 is
// written as 04 03 02 01.
inline void Put32(std::ofstream& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Put16(std::ofstream& o, std::uint16_t v) {
  o.put(static_cast<char>(v & 0xFF));
  o.put(static_cast<char>(v >> 8));
}

/// A silent 16-bit PCM file of `seconds` at `rate` Hz with `channels`.
inline void Write(const std::filesystem::path& file, double seconds, int rate = 22050, int channels = 1) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream o(file, std::ios::binary);
  // The cast drops a partial frame: 0.0001 s at 22050 Hz is 2.205, so 2 frames are written.
  std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
  std::uint32_t data = frames * static_cast<std::uint32_t>(channels) * 2;
  o.write("RIFF", 4);
  // The RIFF size leaves out the first eight bytes; WAVE (4), the format chunk (24) and the data
  // header (8) make the 36.
  Put32(o, 36 + data);
  o.write("WAVEfmt ", 8);
  Put32(o, 16);
  Put16(o, 1);
  Put16(o, static_cast<std::uint16_t>(channels));
  Put32(o, static_cast<std::uint32_t>(rate));
  Put32(o, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(o, static_cast<std::uint16_t>(channels * 2));
  Put16(o, 16);
  o.write("data", 4);
  Put32(o, data);
  for (std::uint32_t i = 0; i < data; ++i) o.put(0);
}

}  // namespace Testing
