#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

AudioClip Clip(const std::string& path, double length) {
  AudioClip c;
  c.path = path;
  c.name = path.substr(path.rfind('/') + 1);
  c.length = length;
  return c;
}

class AudioMixing : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::SetDevice(nullptr);
    dev = Audio::nullDevice();
    ASSERT_NE(dev, nullptr);
  }
  void TearDown() override { Audio::SetDevice(nullptr); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick();
  }
  World world{WorldSettings{1.0 / 60.0}};
  NullAudioDevice* dev = nullptr;
};

}  // namespace

TEST_F(AudioMixing, OneShotsOverlapAndEachEndsAfterItsLength) {
  auto* src = GameObject::Create("Sfx")->AddComponent<AudioSource>();
  AudioClip jump = Clip("Audio/Jump", 0.3), coin = Clip("Audio/EatCoin", 0.3);
  src->PlayOneShot(&jump);
  Frames(6);  // 0.1 s later, the jump still sounds
  src->PlayOneShot(&coin);
  src->PlayOneShot(&coin);  // the same clip twice also overlaps
  EXPECT_EQ(dev->PlayingOneShots(), (std::vector<std::string>{"Audio/Jump", "Audio/EatCoin", "Audio/EatCoin"}));
  Frames(15);  // 0.35 s after the jump, 0.25 s after the coins
  EXPECT_EQ(dev->PlayingOneShots(), (std::vector<std::string>{"Audio/EatCoin", "Audio/EatCoin"}));
  EXPECT_EQ(dev->music(), "");  // one-shots never take the music track
}

TEST_F(AudioMixing, OneLoopingTrackAndANewSceneTrackReplacesItAtOnce) {
  auto menuMusic = std::make_shared<const AudioClip>(Clip("Audio/MenuMusic", 20));
  auto levelMusic = std::make_shared<const AudioClip>(Clip("Audio/LevelMusic", 30));
  auto* menu = GameObject::Create("MenuMusic")->AddComponent<AudioSource>();
  menu->clip = menuMusic;
  menu->loop = true;
  menu->SetVolume(0.1f);
  menu->Play();
  EXPECT_EQ(dev->music(), "Audio/MenuMusic");
  EXPECT_FLOAT_EQ(dev->musicVolume(), 0.1f);

  auto* level = GameObject::Create("LevelMusic")->AddComponent<AudioSource>();
  level->clip = levelMusic;
  level->loop = true;
  level->Play();
  // Switched in the same call, with no stop of the new track by the old owner afterwards.
  EXPECT_EQ(dev->music(), "Audio/LevelMusic");
  EXPECT_FALSE(menu->isPlaying());
  EXPECT_TRUE(level->isPlaying());
  menu->Stop();
  EXPECT_EQ(dev->music(), "Audio/LevelMusic");

  // The scene's music ends with its object.
  Destroy(level->gameObject());
  Frames(1);
  EXPECT_EQ(dev->music(), "");
  EXPECT_EQ(AudioSource::musicOwner(), nullptr);
}

TEST_F(AudioMixing, VolumeAndMuteSwitchesTakeEffectAtOnce) {
  auto clip = std::make_shared<const AudioClip>(Clip("Audio/LevelMusic", 30));
  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->clip = clip;
  music->loop = true;
  music->Play();
  dev->ClearRequests();

  music->SetMute(true);
  ASSERT_EQ(dev->requests().size(), 1u);
  EXPECT_EQ(dev->requests()[0].kind, AudioRequest::Kind::MusicVolume);
  EXPECT_FLOAT_EQ(dev->musicVolume(), 0.0f);
  music->SetVolume(0.1f);  // still muted: stays silent
  EXPECT_FLOAT_EQ(dev->musicVolume(), 0.0f);
  music->SetMute(false);
  EXPECT_FLOAT_EQ(dev->musicVolume(), 0.1f);

  // A muted effects source plays nothing; the music keeps playing.
  auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
  sfx->SetMute(true);
  AudioClip tap = Clip("Audio/Tap", 0.1);
  sfx->PlayOneShot(&tap);
  EXPECT_TRUE(dev->PlayingOneShots().empty());
  EXPECT_EQ(dev->music(), "Audio/LevelMusic");
  sfx->PlayOneShot(nullptr);  // a missing clip plays nothing and does not fail
}

TEST_F(AudioMixing, PausedDeviceHoldsVoicesUntilResumed) {
  auto* src = GameObject::Create("Sfx")->AddComponent<AudioSource>();
  AudioClip longClip = Clip("Audio/LevelComplete", 0.5);
  src->PlayOneShot(&longClip);
  Frames(12);  // 0.2 s played
  dev->SetPaused(true);
  world.AdvanceSuspendedTime(10.0);
  Frames(30);
  dev->SetPaused(false);
  Frames(12);  // 0.4 s played in all
  EXPECT_EQ(dev->PlayingOneShots().size(), 1u);
  Frames(9);
  EXPECT_TRUE(dev->PlayingOneShots().empty());
}
