// Options: the program's command line (see docs/automation.md for every flag).
// Depends on the standard library only.
#pragma once

#include <optional>
#include <string>

namespace tavro::app {

/// Parsed command line of `tavro`.
struct Options {
  bool headless = false;
  std::string dataDir;              ///< --data-dir: stored settings, SDK files, service logs
  std::string scene;                ///< --scene NAME
  std::optional<int> level;         ///< --level N (0..79)
  std::string map;                  ///< --map FILE.tmj
  std::optional<long long> frames;  ///< --frames N
  std::optional<double> seconds;    ///< --seconds S (simulated)
  std::string input;                ///< --input FILE
  std::string dump;                 ///< --dump FILE
  std::string screenshot;           ///< --screenshot FILE.png
  unsigned long long seed = 1;      ///< --seed N
  bool realtime = false;            ///< --realtime: pace headless frames at wall-clock speed
  bool stats = false;               ///< --stats: print frame, CPU and memory figures at exit
  std::string analyticsUrl;         ///< --analytics-url URL
  std::string configUrl;            ///< --config-url URL
  std::string appVersion;           ///< --app-version X.Y.Z
};

/// Parses argv. On --help prints usage and returns exit code 0 in `exitCode`; on a bad flag or value
/// prints one usage line to stderr and sets `exitCode` to 2. Returns nullopt when the program should exit.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace tavro::app
