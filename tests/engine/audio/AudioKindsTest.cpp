// AudioSource set from a prefab: the clip by resource path, loop, play on awake, volume and mute.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/audio/AudioKinds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "tests/engine/audio/WavFixture.h"

namespace fs = std::filesystem;
using namespace eng;

TEST(AudioKinds, PrefabMusicStartsOnAwakeAtItsVolumeAndAMissingClipStaysSilent) {
  fs::path root = fs::temp_directory_path() / ("tavro_audio_kinds" + std::to_string(::getpid()));
  fs::remove_all(root);
  Testing::Write(root / "MusicTest.wav", 2.0);
  // The sound root is shared by the whole process, so the old one is kept and put back at the end.
  const std::string oldRoot = AudioClips::root();
  AudioClips::SetRoot(root.string());
  // Drops clips loaded earlier, so the path is resolved under the new root.
  AudioClips::ClearCache();
  // Passing null selects the null device, whose recorded state the checks below read in place of
  // real sound.
  Audio::SetDevice(nullptr);
  RegisterAudioKinds();
  World world{WorldSettings{1.0 / 60.0}};

  auto prefab = Prefab::Parse(R"({"name": "Music", "components": [{"kind": "AudioSource",
      "fields": {"clip": "Audio/MusicTest", "loop": true, "playOnAwake": true, "volume": 1.7}}],
    "children": [{"name": "Typo", "components": [{"kind": "AudioSource",
      "fields": {"clipPath": "Audio/MusicTset", "mute": true}}]}]})",
                              "Scenes/Menu.json");
  // No frame is ticked before the checks, so play on awake has to start the music during this
  // call.
  GameObject* music = Instantiate(prefab);
  auto* src = music->GetComponent<AudioSource>();
  ASSERT_NE(src->clip, nullptr);
  EXPECT_NEAR(src->clip->length, 2.0, 1e-3);
  EXPECT_FLOAT_EQ(src->volume(), 1.0f);  // clamped
  EXPECT_EQ(AudioSource::musicOwner(), src);
  EXPECT_EQ(Audio::nullDevice()->music(), "Audio/MusicTest");
  auto* typo = music->transform()->Find("Typo")->gameObject()->GetComponent<AudioSource>();
  // A path that cannot be loaded leaves the clip null but keeps the path as written, and the
  // object is still created.
  EXPECT_EQ(typo->clip, nullptr);
  EXPECT_EQ(typo->clipPath, "Audio/MusicTset");
  EXPECT_TRUE(typo->mute());

  // A value of the wrong type is refused while parsing, before any object exists.
  EXPECT_THROW(Prefab::Parse(R"({"components": [{"kind": "AudioSource", "fields": {"volume": "loud"}}]})", "x.json"),
               std::exception);
  Audio::SetDevice(nullptr);
  AudioClips::SetRoot(oldRoot);
  fs::remove_all(root);
}
