// Stored switches, music and effect sounds with their clip cache, a boss arena's song, haptics, and
// particle effects.
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/controller/PlayerController.h"
#include "game/data/GameSaver.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/ui/feedback/Feedback.h"
#include "game/ui/feedback/MusicZone.h"
#include "tests/game/ui/UiTestSupport.h"

namespace Testing {
using namespace Tavro;
namespace {

// Covers the feedback layer through its public calls: name tables, stored switches, cached sounds,
// an arena's takeover of the music, and pooled particle effects. Apart from the table check, the
// tests run in the world and settings file that UiTest builds and step time with Frames. Results
// are read from the null audio device's request list, the haptics counters, the stored settings or
// the spawned objects. The switches are static and outlive a test, so the Sounds fixture turns
// music and effects on before each of its tests.
TEST(FeedbackTables, NameEveryValueAndNothingOutsideTheEnumerations) {
  struct SoundCase {
    SFX value;
    const char* name;
  };
  // Count and -1 lie just outside the enumeration at either end, and both must give an empty name.
  for (const SoundCase& c :
       {SoundCase{SFX::Tap, "Tap"}, SoundCase{SFX::EatCoin, "EatCoin"}, SoundCase{SFX::TethraShoot, "TethraShoot"},
        SoundCase{SFX::Count, ""}, SoundCase{static_cast<SFX>(-1), ""}})
    EXPECT_EQ(SFXName(c.value), c.name) << static_cast<int>(c.value);
  struct EffectCase {
    EFX value;
    const char* resource;
  };
  for (const EffectCase& c :
       {EffectCase{EFX::Jump, "FX/FX_Actions_JumpMainCharacter"}, EffectCase{EFX::JumpWater, "FX/BigSplash"},
        EffectCase{EFX::PickUpHand, "FX/FX_Actions_PickUp_Hand"}, EffectCase{EFX::Count, ""},
        EffectCase{static_cast<EFX>(-1), ""}})
    EXPECT_EQ(EFXResource(c.value), c.resource) << static_cast<int>(c.value);
}

using Switches = UiTest;

TEST_F(Switches, AreOnByDefaultStoredAtOnceAndReadBack) {
  // The settings file is new for each test, so nothing is stored yet and both handlers must fall
  // back to on.
  AudioHandler::InitSettings();
  VibrationHandler::InitSettings();
  EXPECT_TRUE(AudioHandler::IsMusicEnabled());
  EXPECT_TRUE(AudioHandler::IsSFXEnabled());
  EXPECT_TRUE(VibrationHandler::IsVibrationEnabled());
  AudioHandler::EnableMusic(false);
  AudioHandler::EnableSFX(false);
  VibrationHandler::EnableVibration(false);
  // The default of -1 differs from a stored 0, so these checks fail if a switch changed only in
  // memory.
  EXPECT_EQ(eng::StoredSettings::GetInt(StoredKeys::kMusic, -1), 0);
  EXPECT_EQ(eng::StoredSettings::GetInt(StoredKeys::kSfx, -1), 0);
  EXPECT_EQ(eng::StoredSettings::GetInt(StoredKeys::kVibrate, -1), 0);
  // What the next start reads.
  AudioHandler::EnableMusic(true);
  // Written past the handler on purpose: memory says on and the store says 0, so only a real read
  // in InitSettings can turn music off.
  eng::StoredSettings::SetInt(StoredKeys::kMusic, 0);
  AudioHandler::InitSettings();
  VibrationHandler::InitSettings();
  EXPECT_FALSE(AudioHandler::IsMusicEnabled());
  EXPECT_FALSE(AudioHandler::IsSFXEnabled());
  EXPECT_FALSE(VibrationHandler::IsVibrationEnabled());
  // 7 is nonzero, so a plain truth test would take it for on.
  eng::StoredSettings::SetInt(StoredKeys::kSfx, 7);
  AudioHandler::InitSettings();
  EXPECT_FALSE(AudioHandler::IsSFXEnabled()) << "only 1 means on";
}

TEST_F(Switches, VibrationGivesOneLightImpactWhenTurnedOnAndMediumOnlyWhileOn) {
  // The counters are static, so impacts from earlier tests would otherwise be added to these.
  eng::Haptics::ResetCounts();
  VibrationHandler::EnableVibration(false);
  VibrationHandler::Vibrate();
  EXPECT_EQ(eng::Haptics::lightCount(), 0);
  EXPECT_EQ(eng::Haptics::mediumCount(), 0);
  VibrationHandler::EnableVibration(true);
  // This impact comes from switching on, before Vibrate is called again.
  EXPECT_EQ(eng::Haptics::lightCount(), 1);
  VibrationHandler::Vibrate();
  EXPECT_EQ(eng::Haptics::mediumCount(), 1);
  // Vibrate uses the medium impact, so the light count stays where the switch left it.
  EXPECT_EQ(eng::Haptics::lightCount(), 1);
}

// Puts two silent clips on disk and makes their folder the clip root. The base SetUp must run
// first because it creates dir.
class Sounds : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WriteWav(dir / "audio" / "EatCoin.wav", 0.3);
    WriteWav(dir / "audio" / "MusicMenu.wav", 2.0);
    eng::AudioClips::SetRoot((dir / "audio").string());
    // The engine's clip cache is static and could still hold clips from an earlier test's
    // directory.
    eng::AudioClips::ClearCache();
    AudioHandler::EnableMusic(true);
    AudioHandler::EnableSFX(true);
  }
  void TearDown() override {
    eng::AudioClips::ClearCache();
    UiTest::TearDown();
  }
  // The object is already active when musicClip is set, so callers run one frame before they
  // expect the song to play.
  AudioWrapper* MakeWrapper() {
    auto* w = eng::GameObject::Create("Audio")->AddComponent<AudioWrapper>();
    w->musicClip = "Audio/MusicMenu";
    return w;
  }
  // Counts the requests the device recorded, not sounds still playing, so every accepted play of
  // the clip adds one.
  int OneShots(const std::string& clip) const {
    int n = 0;
    for (const auto& r : eng::Audio::nullDevice()->requests())
      n += r.kind == eng::AudioRequest::Kind::OneShot && r.clip == clip;
    return n;
  }
};

TEST_F(Sounds, MusicStartsQuietAndEffectsPlayFromTheCache) {
  auto* go = eng::GameObject::Create("Audio");
  // Kept inactive while the component is added, so that musicClip is already set when activation
  // happens.
  go->SetActive(false);
  auto* w = go->AddComponent<AudioWrapper>();
  w->musicClip = "Audio/MusicMenu";
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "Audio/MusicMenu");
  EXPECT_FLOAT_EQ(eng::Audio::nullDevice()->musicVolume(), 0.1f);

  w->PlaySFX(SFX::EatCoin);
  w->PlaySFX(SFX::EatCoin);
  EXPECT_EQ(OneShots("Audio/EatCoin"), 2) << "one-shots overlap";
  // The wrapper keeps its clip: a later engine cache flush or a vanished file does not matter.
  std::filesystem::remove(dir / "audio" / "EatCoin.wav");
  eng::AudioClips::ClearCache();
  w->PlaySFX(SFX::EatCoin);
  EXPECT_EQ(OneShots("Audio/EatCoin"), 3);

  // No Jump.wav exists yet, so the lookup fails and leaves a null entry in cacheClips.
  w->PlaySFX(SFX::Jump);
  EXPECT_TRUE(w->cacheClips.count(SFX::Jump)) << "a missing clip is cached as missing";
  EXPECT_EQ(w->cacheClips[SFX::Jump], nullptr);
  // The file exists now, but the null entry is found first and the disk is not tried again, so no
  // request is made.
  WriteWav(dir / "audio" / "Jump.wav", 0.2);
  w->PlaySFX(SFX::Jump);
  EXPECT_EQ(OneShots("Audio/Jump"), 0);
}

TEST_F(Sounds, EffectsOffSilenceEffectsButNotMusic) {
  AudioHandler::EnableSFX(false);
  auto* w = MakeWrapper();
  Frames(1);
  w->PlaySFX(SFX::EatCoin);
  EXPECT_EQ(OneShots("Audio/EatCoin"), 0);
  // With effects off, PlaySFX leaves before it looks up a clip, so not even a cache entry appears.
  EXPECT_TRUE(w->cacheClips.empty());
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "Audio/MusicMenu");
}

TEST_F(Sounds, StopMusicKeepsItOffInTheNextSceneWhileJustStopLeavesTheSwitch) {
  auto* w = MakeWrapper();
  Frames(1);
  // Silences the device and leaves the switch alone, while StopMusic below also turns the switch
  // off and stores it.
  w->JustStopMusic();
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "");
  EXPECT_TRUE(AudioHandler::IsMusicEnabled());
  w->StopMusic();
  EXPECT_FALSE(AudioHandler::IsMusicEnabled());
  EXPECT_EQ(eng::StoredSettings::GetInt(StoredKeys::kMusic, -1), 0);
  // The old wrapper is destroyed and a frame run before the next is made, as in a change of scene.
  eng::Destroy(w->gameObject());
  Frames(1);
  auto* next = MakeWrapper();
  Frames(1);
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "") << "a new scene's wrapper stays quiet";
  // ReplayMusic turns the switch back on as well as starting the song, so it works after
  // StopMusic.
  next->ReplayMusic();
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "Audio/MusicMenu");
  EXPECT_TRUE(AudioHandler::IsMusicEnabled());
}

using Effects = UiTest;

TEST_F(Effects, TemplatesLoadOnePerFrameAndSpawnedCopiesReturnAfterTheirDuration) {
  // Thirteen templates are counted below, so valid values are 0 to 12 and 13 is one past the last.
  EXPECT_EQ(EffectSpawner::GetEffect(static_cast<EFX>(13)), nullptr);
  EffectSpawner::StartInit();
  EXPECT_EQ(EffectSpawner::ReadyCount(), 0);
  Frames(1);
  EXPECT_EQ(EffectSpawner::ReadyCount(), 1);
  // One template loads per tick: 1 after the first, 1 + 11 = 12 here, and 13 after one more.
  Frames(11);
  EXPECT_EQ(EffectSpawner::ReadyCount(), 12);
  Frames(1);
  EXPECT_EQ(EffectSpawner::ReadyCount(), 13) << "all ready 14 frames after the start frame";

  eng::GameObject* copy = EffectSpawner::Spawn(EFX::PickupCoin, {3, 4, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  // The position was given with z 0, yet the copy is placed at z -0.5.
  EXPECT_EQ(copy->transform()->position(), eng::Vec3(3, 4, -0.5f));
  auto* system = copy->GetComponent<eng::ParticleSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->isEmitting());
  const float duration = system->duration();
  ASSERT_GT(duration, 0.0f);
  // Turns seconds into ticks of 1/60 s with two to spare: a duration of 0.5 would give 30 + 2 =
  // 32.
  Frames(static_cast<int>(duration * 60.0f) + 2);
  EXPECT_FALSE(copy->activeSelf()) << "back in the pool after the main duration";
  eng::GameObject* again = EffectSpawner::Spawn(EFX::PickupCoin, {0, 0, 0});
  EXPECT_EQ(again, copy) << "the pooled copy is reused";
}

}  // namespace
}  // namespace Testing

namespace Testing {

// Calls the trigger callbacks directly, without moving any bodies, and tells songs apart by the
// device's current clip and its count of PlayMusic requests.
TEST_F(Sounds, ABossArenaTakesOverTheSongOnceAndGivesItBackWhenTheBossDies) {
  WriteWav(dir / "audio" / "MusicBoss.wav", 1.0);
  auto* w = MakeWrapper();
  auto* zone = eng::GameObject::Create("Arena")->AddComponent<MusicZone>();
  auto* player = eng::GameObject::Create("Player");
  player->tag = "Player";
  auto* body = player->AddComponent<eng::BoxCollider2D>();
  // Has a collider but not the Player tag, which is what the zone must tell apart.
  auto* other = eng::GameObject::Create("Walker")->AddComponent<eng::BoxCollider2D>();
  Frames(1);
  ASSERT_EQ(eng::Audio::nullDevice()->music(), "Audio/MusicMenu");
  auto songsStarted = [] {
    int n = 0;
    for (const auto& r : eng::Audio::nullDevice()->requests()) n += r.kind == eng::AudioRequest::Kind::PlayMusic;
    return n;
  };

  // 1. Something that is not the player changes nothing.
  zone->OnTriggerEnter2D(other);
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "Audio/MusicMenu");
  // 2. The player walks in: the boss song plays at the music volume, and only once.
  zone->OnTriggerEnter2D(body);
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "Audio/MusicBoss");
  EXPECT_FLOAT_EQ(eng::Audio::nullDevice()->musicVolume(), AudioWrapper::kMusicVolume);
  // Taken after the first entry, so entering again or asking for the song already playing must
  // leave the count equal.
  const int started = songsStarted();
  zone->OnTriggerExit2D(body);
  zone->OnTriggerEnter2D(body);
  w->SwitchMusic("Audio/MusicBoss");
  EXPECT_EQ(songsStarted(), started) << "walking in and out of the arena does not restart the song";
  // 3. The boss dies: the level's song comes back.
  PlayerController::OnKillBoss.Invoke(eng::Vec3{}, 1000);
  // The kill event alone restores the song: no trigger exit is sent here.
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "Audio/MusicMenu");
  EXPECT_EQ(w->musicClip, "Audio/MusicMenu");

  // 4. With music switched off, the arena names its song but plays nothing.
  AudioHandler::EnableMusic(false);
  w->JustStopMusic();
  // A fresh zone, because the first has already had its takeover and its boss's death.
  auto* second = eng::GameObject::Create("Arena2")->AddComponent<MusicZone>();
  Frames(1);
  second->OnTriggerEnter2D(body);
  EXPECT_EQ(eng::Audio::nullDevice()->music(), "");
  // The switch holds back only the playing; the choice of song is still recorded in the wrapper.
  EXPECT_EQ(w->musicClip, "Audio/MusicBoss");
}

}  // namespace Testing
