// A windowed run's dump (SDL's offscreen video, no display needed) reports the sound device the run
// played on and what it asked of it: the dump is written before that device closes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/HeadlessRuns.h"

namespace {

using nlohmann::json;

class WindowedDumpTest : public Testing::HeadlessRunTest {
 protected:
  /// A windowed Level1 run of 40 frames with `audioDriver` (an unknown name: no sound device);
  /// returns the dump's audio section, or null (with the reason logged) when the run failed.
  json AudioOfRun(const std::string& name, const std::string& audioDriver) {
    const std::filesystem::path data = DataDir(name);
    const std::string cmd =
        "env -u TAVRO_SERVICES_JSON -u TAVRO_CONFIG_URL -u TAVRO_ANALYTICS_URL "
        "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=" +
        audioDriver + " " + TAVRO_BINARY + " --seed 1 --data-dir " + data.string() + " --level 1 --frames 40 --dump " +
        (data / "dump.json").string() + " >" + (data / "run.log").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string log = Testing::ReadFile(data / "run.log");
    if (log.find("cannot start SDL video") != std::string::npos) return "no-video";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    const json dump = json::parse(Testing::ReadFile(data / "dump.json"), nullptr, false);
    if (!dump.is_object() || !dump.contains("audio")) {
      ADD_FAILURE() << "no audio section in the dump; log:\n" << log;
      return nullptr;
    }
    return dump["audio"];
  }
};

TEST_F(WindowedDumpTest, AudioSectionShowsTheDeviceTheRunPlayedOn) {
  const json withDevice = AudioOfRun("dummy", "dummy");
  if (withDevice == "no-video") GTEST_SKIP() << "SDL has no offscreen video driver here";
  EXPECT_EQ(withDevice.value("device", ""), "sdl_mixer") << withDevice.dump();

  // Without a sound device the run plays on the null device, which lists what was asked of it.
  const json silent = AudioOfRun("none", "no-such-driver");
  ASSERT_TRUE(silent.is_object()) << silent.dump();
  EXPECT_EQ(silent.value("device", ""), "null");
  EXPECT_EQ(silent.value("music", ""), "Audio/MusicOverworld") << silent.dump();
  EXPECT_EQ(silent["songsStarted"], json::array({"Audio/MusicOverworld"})) << silent.dump();
}

}  // namespace
