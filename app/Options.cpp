// Command-line parsing with CLI11; bad input ends with a usage line and exit code 2.
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

namespace tavro::app {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App cli{"Tavro: a side-scrolling platform game", "tavro"};
  cli.add_flag("--headless", o.headless, "run without a window (fixed 1/60 s frames)");
  cli.add_option("--data-dir", o.dataDir, "directory for stored settings, SDK files and service logs");
  auto* scene = cli.add_option("--scene", o.scene, "start in this scene instead of the first scene");
  auto* level = cli.add_option("--level", o.level, "start in level N (0-79)")->check(CLI::Range(0, 79));
  auto* map = cli.add_option("--map", o.map, "load a Tiled map file as a level")->check(CLI::ExistingFile);
  scene->excludes(level)->excludes(map);
  level->excludes(map);
  auto* frames = cli.add_option("--frames", o.frames, "stop after N frames")->check(CLI::PositiveNumber);
  auto* seconds = cli.add_option("--seconds", o.seconds, "stop after S simulated seconds")->check(CLI::PositiveNumber);
  frames->excludes(seconds);
  cli.add_option("--input", o.input, "input script to play")->check(CLI::ExistingFile);
  cli.add_option("--dump", o.dump, "write a JSON dump of the final state to FILE");
  cli.add_option("--screenshot", o.screenshot, "render the last frame to FILE.png");
  cli.add_option("--seed", o.seed, "seed of the random source");
  cli.add_flag("--realtime", o.realtime, "pace a headless run at wall-clock speed");
  cli.add_flag("--stats", o.stats, "print frame, CPU and memory figures at exit (one tavro-stats line)");
  cli.add_option("--analytics-url", o.analyticsUrl, "analytics endpoint base address");
  cli.add_option("--config-url", o.configUrl, "config gateway base address");
  cli.add_option("--app-version", o.appVersion, "override the application version (X.Y.Z)")
      ->check(CLI::Validator(
          [](const std::string& v) {
            static const std::regex re(R"(\d+\.\d+\.\d+)");
            return std::regex_match(v, re) ? std::string() : std::string("expected X.Y.Z");
          },
          "X.Y.Z"));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", cli.help().c_str());
    exitCode = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr,
                 "tavro: %s\nusage: tavro [--headless] [--data-dir DIR] [--scene NAME | --level N | --map FILE.tmj] "
                 "[--frames N | --seconds S] [--input FILE] [--dump FILE] [--screenshot FILE.png] [--seed N] "
                 "[--realtime] [--stats] [--analytics-url URL] [--config-url URL] [--app-version X.Y.Z]\n",
                 e.what());
    exitCode = 2;
    return std::nullopt;
  }
  exitCode = 0;
  return o;
}

}  // namespace tavro::app
