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
  std::optional<int> level;         ///< --level N (a whole number; which levels exist is checked at start)
  std::string map;                  ///< --map FILE.tmj
  std::optional<long long> frames;  ///< --frames N
  std::optional<double> seconds;    ///< --seconds S (simulated)
  std::string input;                ///< --input FILE
  std::string dump;                 ///< --dump FILE
  std::string screenshot;           ///< --screenshot FILE.png
  unsigned long long seed = 1;      ///< --seed N
  bool realtime = false;            ///< --realtime: pace headless frames at wall-clock speed
  bool stats = false;               ///< --stats: print frame, CPU and memory figures at exit
  bool verbose = false;             ///< --verbose: the terminal mirrors the whole debug log, kept on all run
  std::string analyticsUrl;         ///< --analytics-url URL
  std::string configUrl;            ///< --config-url URL
  std::string appVersion;           ///< --app-version X.Y.Z
  bool help = false;                ///< --help: print the flags, levels and scenes, then exit
  bool version = false;             ///< --version: print the build's version, then exit
};

/// Parses argv. --help and --version only set their fields (the caller prints them: the help lists
/// the levels and scenes the build has). On a bad flag or value prints the problem and one usage line
/// to stderr and sets `exitCode` to 2. Returns nullopt when the program should exit.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

/// The flags part of --help.
std::string OptionsHelp();

}  // namespace tavro::app
