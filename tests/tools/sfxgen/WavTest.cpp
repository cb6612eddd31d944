/*
 * Checks the bytes of an encoded WAV file and the conversion of float samples to 16 bits. The
 * helpers read numbers, lowest byte first, and four-letter tags at fixed offsets, which relies on
 * a 44-byte header.
 */
#include "Wav.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sfxgen;

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is made unsigned before the shift, since 128 or more would not fit a signed int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

}  // namespace

TEST(WavEncoding, WritesAMono16BitPcmHeaderAndLittleEndianSamples) {
  const std::vector<std::int16_t> pcm = {0, 1, -1, 32767, -32768};
  const auto b = EncodeWav(pcm);
  ASSERT_EQ(b.size(), 44u + 2 * pcm.size());
  EXPECT_EQ(Tag(b, 0), "RIFF");
  // Leaves out the tag and this field: 54 bytes in all give 46.
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1) << "PCM";
  EXPECT_EQ(U16(b, 22), 1) << "mono";
  EXPECT_EQ(U32(b, 24), 44100u);
  EXPECT_EQ(U32(b, 28), 88200u) << "byte rate";
  EXPECT_EQ(U16(b, 32), 2) << "block align";
  EXPECT_EQ(U16(b, 34), 16) << "bits per sample";
  EXPECT_EQ(Tag(b, 36), "data");
  EXPECT_EQ(U32(b, 40), 2 * pcm.size());
  EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44 + 2 * 2)), -1);
  EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44 + 2 * 4)), -32768);
}

TEST(WavEncoding, RoundsAndClipsFloatSamples) {
  const auto pcm = ToPcm16({0.0f, 0.5f, -0.5f, 1.5f, -2.0f});
  // 0.5 * 32767 is 16383.5, which rounds to 16384. Values beyond 1 are clipped before scaling, so
  // the lowest result is -32767.
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767}));
}
