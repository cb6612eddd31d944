// Shared pieces of the feedback tests: a private data directory with a fresh stored-settings file, a
// World at 1/60 s per frame, the engine kinds, and small WAV files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioKinds.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/RenderKinds.h"
#include "engine/res/Resources.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/UIComponents.h"
#include "game/data/DataModule.h"
#include "game/ui/UiModule.h"

namespace Testing {
using namespace Tavro;

/// A silent 16-bit mono PCM file of `seconds`.
inline void WriteWav(const std::filesystem::path& file, double seconds) {
  // The stream does not create folders, so the parent must exist before it opens.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream o(file, std::ios::binary);
  // Writes the low byte first, as WAV requires, whatever the host's byte order: 22050 is 0x5622
  // and becomes 22 56 00 00.
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](std::uint16_t v) {
    o.put(static_cast<char>(v & 0xFF));
    o.put(static_cast<char>(v >> 8));
  };
  const std::uint32_t rate = 22050;
  // The cast drops any part sample before doubling, so the size is always whole 16-bit samples:
  // 1.0 s gives 22050 samples and 44100 bytes.
  const std::uint32_t data = static_cast<std::uint32_t>(seconds * rate) * 2;
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
  // samples.
  put32(36 + data);
  o.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  o.write("data", 4);
  put32(data);
  for (std::uint32_t i = 0; i < data; ++i) o.put(0);
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates parallel runs, and the counter separates tests within one run.
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("tavro-gameui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::Application::SetPersistentDataPath(dir.string());
    eng::StoredSettings::Open((dir / "settings.db").string());
    // The kinds are registered once per process, since they outlive each test's world.
    static bool kindsRegistered = false;
    if (!kindsRegistered) {
      kindsRegistered = true;
      eng::RegisterRenderKinds();
      eng::RegisterAudioKinds();
      eng::RegisterUIComponents();
      RegisterFeedbackKinds();
      RegisterDataKinds();
    }
    eng::Resources::SetRoots({TAVRO_SOURCE_DIR "/assets/resources"});
    eng::Audio::SetDevice(nullptr);
    eng::Debug::SetEnabled(true);
    world = std::make_unique<eng::World>(eng::WorldSettings{1.0 / 60.0});
  }
  void TearDown() override {
    // The world goes first, so components shut down while settings are still open; the settings
    // close before their file is deleted.
    world.reset();
    eng::Audio::SetDevice(nullptr);
    eng::StoredSettings::Close();
    eng::Debug::SetEnabled(true);
    std::filesystem::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Tick();
  }

  std::filesystem::path dir;
  std::unique_ptr<eng::World> world;
};

}  // namespace Testing
