// sfxgen: 16-bit PCM mono WAV encoding (RIFF, a 16-byte fmt chunk, one data chunk).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfxgen {

constexpr int kSampleRate = 44100;  ///< Hz, every file we write

/// Converts float samples (-1..1, clipped) to 16-bit with rounding; no dither, so the output is
/// a pure function of the input.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

/// The bytes of a mono 16-bit WAV file.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int sampleRate = kSampleRate);

/// Writes EncodeWav(...) to `path`; throws SynthError naming the path on failure.
void WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm, int sampleRate = kSampleRate);

}  // namespace sfxgen
