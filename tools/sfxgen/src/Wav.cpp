/*
 * Converts float samples to 16-bit PCM and wraps them in a WAV file. ToPcm16 fixes the sample
 * values, EncodeWav builds the whole file in memory, and WriteWav puts those bytes on disk in one
 * write.
 */
#include "Wav.h"

#include "SynthError.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace sfxgen {
namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  // Least significant byte first, as RIFF requires, whatever the byte order of the host.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double v = std::clamp(static_cast<double>(samples[i]), -1.0, 1.0);
    // Scaling by 32767 keeps both signs symmetrical: 1.0 gives 32767 and -1.0 gives -32767.
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
  }
  return out;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int sampleRate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
  // header, then the samples. One second at 44100 Hz gives 88236.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<std::uint32_t>(sampleRate));
  Put32(b, static_cast<std::uint32_t>(sampleRate) * 2);  // byte rate
  Put16(b, 2);                                           // block align
  Put16(b, 16);                                          // bits per sample
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (std::int16_t s : pcm) Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

void WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm, int sampleRate) {
  const auto bytes = EncodeWav(pcm, sampleRate);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write does nothing, so this check
  // reports that case too.
  if (!out) {
    throw SynthError(path + ": could not write the WAV file");
  }
}

}  // namespace sfxgen
