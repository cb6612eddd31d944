// Command-line parsing with CLI11; bad input ends with the problem, a usage line and exit code 2.
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

namespace tavro::app {
namespace {

// Written by hand, apart from the flags registered in Define, so a new or renamed flag has to be
// changed in both places.
constexpr const char* kUsage =
    "usage: tavro [--headless] [--data-dir DIR] [--scene NAME | --level N | --map FILE.tmj] "
    "[--frames N | --seconds S] [--input FILE] [--dump FILE] [--screenshot FILE.png] [--seed N] "
    "[--realtime] [--stats] [--verbose] [--analytics-url URL] [--config-url URL] [--app-version X.Y.Z] "
    "[--version] [--help]";

// Texts that go back to the user as they typed them: long ones are cut, so a pasted number of a
// few hundred digits does not fill the screen.
std::string Shown(const std::string& text) {
  // Counted in bytes: a 30-digit number is shown as its first 24 digits followed by "...", all
  // within the quotes.
  constexpr std::size_t kMax = 24;
  return text.size() <= kMax ? "'" + text + "'" : "'" + text.substr(0, kMax) + "...'";
}

// A whole number, all of the text, within long long.
bool WholeNumber(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// CLI11 takes an empty text from a validator as a pass and anything else as the error message.
// `what` is captured as a bare pointer, so it must outlive the validator; the callers pass string
// literals.
CLI::Validator WholeNumberCheck(long long lowest, const char* what) {
  return CLI::Validator(
      [lowest, what](const std::string& v) {
        long long n = 0;
        if (!WholeNumber(v, n)) {
          // Tells an overflow from a typo: a twenty-digit 99999999999999999999 "is too large",
          // while "12a" "is not a number".
          const bool digits = !v.empty() && v.find_first_not_of("+-0123456789") == std::string::npos;
          return Shown(v) + (digits ? " is too large" : " is not a number") + " (expected " + what + ")";
        }
        // The wording follows the bound: --frames has lowest 1, so 0 "must be positive", while a
        // bound of 0 gives "must be 0 or more".
        if (n < lowest) return std::string("must be ") + (lowest > 0 ? "positive" : "0 or more") + ", got " + Shown(v);
        return std::string();
      },
      "", "whole number");
}

CLI::Validator PositiveSecondsCheck() {
  return CLI::Validator(
      [](const std::string& v) {
        double d = 0;
        const char* end = v.data() + v.size();
        auto [ptr, ec] = std::from_chars(v.data(), end, d);
        // from_chars for doubles also reads "inf" and "nan", hence the isfinite test. Exponents
        // such as "1e3" are accepted here, unlike in the input script's times.
        if (ec != std::errc() || ptr != end || v.empty() || !std::isfinite(d))
          return Shown(v) + " is not a number (expected seconds, e.g. 12.5)";
        if (d <= 0) return "must be positive, got " + Shown(v);
        return std::string();
      },
      "", "positive number");
}

// Binds each flag to a field of `o` by reference, so `o` must outlive `cli`. A flag that is not
// given leaves its field at the default, or empty for the optional ones. Parsing and the help text
// both use this function, so they list the same flags.
void Define(CLI::App& cli, Options& o) {
  // CLI11's built-in flag would also report help by throwing a ParseError, which ParseOptions
  // turns into exit code 2. It has to go before the same names are registered again below.
  cli.set_help_flag();  // --help is ours: it lists the levels and scenes too
  cli.add_flag("--help,-h", o.help, "print this help (flags, levels, scenes) and exit");
  cli.add_flag("--version", o.version, "print the version and exit");
  cli.add_flag("--headless", o.headless, "run without a window (fixed 1/60 s frames)");
  cli.add_option("--data-dir", o.dataDir, "directory for stored settings, SDK files, service logs and logs/");
  auto* scene = cli.add_option("--scene", o.scene, "start in this scene instead of the first scene");
  auto* level = cli.add_option("--level", o.level, "start in level N")->check(WholeNumberCheck(0, "a level number"));
  auto* map = cli.add_option("--map", o.map, "load a Tiled map file as a level")->check(CLI::ExistingFile);
  // Together with the next line this covers all three pairs of scene, level and map, so at most
  // one start place can be given.
  scene->excludes(level)->excludes(map);
  level->excludes(map);
  auto* frames =
      cli.add_option("--frames", o.frames, "stop after N frames")->check(WholeNumberCheck(1, "a number of frames"));
  auto* seconds =
      cli.add_option("--seconds", o.seconds, "stop after S simulated seconds")->check(PositiveSecondsCheck());
  frames->excludes(seconds);
  // ExistingFile is tested during parsing, so a missing script ends with the usage line and code 2
  // before anything is started.
  cli.add_option("--input", o.input, "input script to play")->check(CLI::ExistingFile);
  cli.add_option("--dump", o.dump, "write a JSON dump of the final state to FILE");
  cli.add_option("--screenshot", o.screenshot, "render the last frame to FILE.png");
  cli.add_option("--seed", o.seed, "seed of the random source");
  cli.add_flag("--realtime", o.realtime, "pace a headless run at wall-clock speed");
  cli.add_flag("--stats", o.stats, "print frame, CPU and memory figures at exit (one tavro-stats line)");
  cli.add_flag("--verbose", o.verbose,
               "show the whole debug log on the terminal (not only warnings and errors) and keep it on all run");
  cli.add_option("--analytics-url", o.analyticsUrl, "analytics endpoint base address");
  cli.add_option("--config-url", o.configUrl, "config gateway base address");
  cli.add_option("--app-version", o.appVersion, "override the application version (X.Y.Z)")
      ->check(CLI::Validator(
          [](const std::string& v) {
            // Static, so the pattern is compiled once. regex_match needs the whole text to fit:
            // "1.2.3" passes, "1.2" and "1.2.3-rc" do not.
            static const std::regex re(R"(\d+\.\d+\.\d+)");
            return std::regex_match(v, re) ? std::string() : "expected X.Y.Z, got " + Shown(v);
          },
          "X.Y.Z"));
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App cli{"Tavro: a side-scrolling platform game", "tavro"};
  Define(cli, o);
  try {
    // Validators, exclusions and conversions into the fields all run in here, and each failure
    // arrives as a ParseError. `o` may be partly filled by then, so it is dropped and nullopt
    // returned.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tavro: %s\n%s\n(tavro --help lists every flag, the levels and the scenes)\n", e.what(),
                 kUsage);
    exitCode = 2;
    return std::nullopt;
  }
  exitCode = 0;
  return o;
}

// The local Options is never read; it only gives Define fields to bind to while the help text is
// built.
std::string OptionsHelp() {
  Options o;
  CLI::App cli{"Tavro: a side-scrolling platform game", "tavro"};
  Define(cli, o);
  return cli.help();
}

}  // namespace tavro::app
