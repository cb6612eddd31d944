/*
 * Writes small wave files into temporary folders and reads them back, either directly with
 * AudioClip::FromWavFile or by resource path through AudioClips. The direct route throws
 * AudioError on a bad header, while the path route answers null and keeps loaded clips for reuse.
 * Loading by path needs SetRoot first, because the part after "Audio/" is looked up under that
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/WavFixture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {
// The process id keeps parallel test runs apart, and the removal clears leftovers of an earlier
// run that had the same id.
fs::path TempRoot(const char* name) {
  fs::path p = fs::temp_directory_path() / ("tavro_audio_" + std::string(name) + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}
}  // namespace

TEST(AudioClip, HeaderGivesLengthRateAndChannels) {
  fs::path root = TempRoot("hdr");
  Testing::Write(root / "Tone.wav", 0.5, 22050, 2);
  AudioClip c = AudioClip::FromWavFile((root / "Tone.wav").string(), "Audio/Tone");
  EXPECT_NEAR(c.length, 0.5, 1e-4);
  EXPECT_EQ(c.sampleRate, 22050);
  EXPECT_EQ(c.channels, 2);
  EXPECT_EQ(c.name, "Tone");
}

TEST(AudioClip, LoadByResourcePathCachesAndMissingOrBadGivesNothing) {
  fs::path root = TempRoot("load");
  Testing::Write(root / "EatCoin.wav", 0.2);
  { std::ofstream(root / "Broken.wav") << "not a wave file"; }
  // A valid file just above the root, so the null expected for the climbing path cannot come from
  // a missing or broken file.
  Testing::Write(root.parent_path() / "Outside.wav", 0.2);
  AudioClips::SetRoot(root.string());

  auto clip = AudioClips::Load("Audio/EatCoin");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path, "Audio/EatCoin");
  EXPECT_EQ(AudioClips::Load("Audio/EatCoin").get(), clip.get());

  EXPECT_EQ(AudioClips::Load("Audio/NoSuchClip"), nullptr);
  EXPECT_EQ(AudioClips::Load("Audio/Broken"), nullptr);
  // A path may not climb out of the sound folder.
  EXPECT_EQ(AudioClips::Load("Audio/../Outside"), nullptr);
  fs::remove(root.parent_path() / "Outside.wav");
}

TEST(AudioClip, MalformedHeadersNameTheFile) {
  fs::path root = TempRoot("bad");
  { std::ofstream(root / "a.wav") << "RIFF1234WAVEjunk"; }
  // The text has the RIFF and WAVE marks in place but no format or data chunk, so checking the
  // marks alone would not reject it.
  try {
    AudioClip::FromWavFile((root / "a.wav").string(), "Audio/a");
    FAIL() << "expected an error";
  } catch (const AudioError& e) {
    EXPECT_NE(std::string(e.what()).find("a.wav"), std::string::npos);
  }
}
