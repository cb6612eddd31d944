// The level themes' prefabs as a level builds them: every background and decoration prefab of the
// game's folder draws frames that exist in the compiled art, and each background plays a song that
// the synthesiser wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace fs = std::filesystem;

TEST(ThemeArt, EveryBackgroundAndDecorationPrefabDrawsExistingFramesAndNamesARealSong) {
  eng::SpriteAtlases::Clear();
  ASSERT_GT(eng::SpriteAtlases::LoadDefault(), 0) << "build the assets_art target first";
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  // Either hook may be null and is then skipped. The loop runs once the world exists and before
  // the first prefab is loaded, so whatever the modules register is in place for Instantiate.
  for (const auto& m : tavro::app::Modules()) {
    if (m.registerKinds) m.registerKinds();
    if (m.registerWorld) m.registerWorld();
  }

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TAVRO_SOURCE_DIR "/assets/resources/Prefabs")) {
    const std::string stem = entry.path().stem().string();
    // With position 0, rfind can match only at the very start, so this is a prefix test: a stem
    // "BackgroundX" passes and "OldBackground" does not.
    if (entry.path().extension() == ".json" && (stem.rfind("Background", 0) == 0 || stem.rfind("Decor", 0) == 0))
      names.push_back(stem);
  }
  // Without a minimum, a folder with no matching files would leave the loop below nothing to check
  // and the test would pass.
  ASSERT_GE(names.size(), 6u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/" + name);
    ASSERT_TRUE(prefab);
    eng::GameObject* go = eng::Instantiate(prefab);
    ASSERT_NE(go, nullptr);
    // The world is not ticked here, so the frames are checked as the prefab sets them up.
    const auto sprites = go->GetComponentsInChildren<eng::SpriteRenderer>();
    EXPECT_FALSE(sprites.empty());
    for (auto* s : sprites)
      EXPECT_TRUE(s->ShownFrame()) << s->gameObject()->Path() << ": no frame '" << s->sprite << "'";
    // Decoration prefabs pass the same prefix filter above but are not required to carry music.
    if (name.rfind("Background", 0) == 0) {
      auto* audio = go->GetComponent<Tavro::AudioWrapper>();
      ASSERT_NE(audio, nullptr) << "a background is its level's music player";
      EXPECT_TRUE(eng::AudioClips::Load(audio->musicClip)) << audio->musicClip << " was not synthesised";
    }
  }
}
