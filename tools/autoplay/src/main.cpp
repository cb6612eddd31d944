// autoplay: finds input scripts that play levels from a clean start to the finish, and a route that
// eats every star on the way; reports each level's figures. See docs/autoplay.md.
//
//   autoplay --level 3                 search Level3, write <out>/Level3.input
//   autoplay --map FILE.tmj --out DIR  any map
//   autoplay --all --table FILE.md     every assets/levels/Level<N>.tmj, and a markdown table
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "ForkPool.h"
#include "LevelHost.h"
#include "Search.h"

namespace {
using namespace tavro::autoplay;

// Runs one batch of level searches: main parses the options, gathers the map paths and sends each
// through FindRoute, then Replay, which runs the found plan again. A route counts only when the
// search found it and its replay finished. Each level's figures gather in one LevelReport, which
// feeds the script headers, the summary line and the table. InitProcess has to run before the
// ForkPool is made, and that one pool serves every level. A level that fails is counted and the
// batch goes on; the exit code is 1 after such failures and 2 when no map was named or the table
// could not be written.
struct LevelReport {
  std::string name;
  SearchOutcome finish, stars;
  RunResult finishRun, starsRun;
  int starCount = 0;
  // Stays at -1 when there is no finishing route to perturb; WriteTable then shows a dash.
  double difficulty = -1;  ///< share of perturbed winning scripts that still finish
  // Counts distinct segments, not single failing shifts, and stays at -1 when it was not measured.
  int tight = -1;          ///< boundaries of the finishing route that fail when moved by one frame
  int boundaries = 0;
  // Path of the main script, empty when none was written. The extra .finish.input file is not
  // recorded here.
  std::string written;
};

// `s` and `run` must belong to the same route: the search time and run count come from the search,
// the other figures from the replay. Frames become seconds at 60 per second, so finishFrame 1830
// prints as 30.50 s.
std::string Header(const LevelReport& r, const SearchOutcome& s, const RunResult& run, bool allStars) {
  char buf[512];
  std::snprintf(
      buf, sizeof buf,
      "# %s %s, found by tools/autoplay (beam search over input segments, seed 1).\n"
      "# Finishes after %.2f s with %d of %d stars, %d coins and %d deaths; searched %.1f s, %lld runs.\n",
      r.name.c_str(), allStars ? "from the start to the castle with every star" : "from the start to the castle",
      static_cast<double>(run.finishFrame) / 60.0, run.stars, r.starCount, run.coins, run.deaths, s.seconds, s.runs);
  return buf;
}

// Returns false with the old file untouched when the path exists and `force` is off. For scripts
// main only leaves `written` empty then, and does not count the level as failed.
bool Write(const std::string& path, const std::string& text, bool force) {
  if (std::filesystem::exists(path) && !force) {
    std::fprintf(stderr, "autoplay: %s exists (pass --force to replace it, or --out another folder)\n", path.c_str());
    return false;
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::trunc);
  out << text;
  // Closed before the test because the text may still sit in the stream's buffer: an error such as
  // a full disk can show up only at this flush.
  out.close();
  if (!out) {
    std::fprintf(stderr, "autoplay: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// Gives a dash when there is no route, since finishFrame means nothing then. Otherwise 754 frames
// become "12.6".
std::string Seconds(const RunResult& r, bool found) {
  if (!found) return "—";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(r.finishFrame) / 60.0);
  return buf;
}

/// The figures of every level searched so far as a markdown table (rewritten after each level, so
/// a long --all run shows its figures as it goes).
bool WriteTable(const std::string& table, const std::vector<LevelReport>& reports) {
  // The eleven columns here must stay in step with the order of the row format below.
  std::string md =
      "| level | finish (s) | deaths | coins | stars | search (s) | all-stars route (s) | its coins | its search (s) "
      "| "
      "still finishing when perturbed | tight moves |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& r : reports) {
    char row[512];
    // The temporary strings behind the c_str() calls live until this whole statement ends, so
    // snprintf may read them. Adding 0.5 before the cast rounds the share to a whole percent:
    // 0.873 gives 87.8, cut to "87 %".
    std::snprintf(row, sizeof row, "| %s | %s | %d | %d | %d/%d | %.1f | %s | %d | %.1f | %s | %s |\n", r.name.c_str(),
                  Seconds(r.finishRun, r.finish.found && r.finishRun.finished).c_str(), r.finishRun.deaths,
                  r.finishRun.coins, r.finishRun.stars, r.starCount, r.finish.seconds,
                  Seconds(r.starsRun, r.stars.found && r.starsRun.finished).c_str(), r.starsRun.coins, r.stars.seconds,
                  r.difficulty < 0 ? "—" : (std::to_string(static_cast<int>(r.difficulty * 100 + 0.5)) + " %").c_str(),
                  r.tight < 0 ? "—" : (std::to_string(r.tight) + " of " + std::to_string(r.boundaries)).c_str());
    md += row;
  }
  // Always forced, whatever --force says, because the same file is replaced after each level.
  return Write(table, md, true);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Finds input scripts that finish levels (and eat every star) on the headless simulation"};
  std::string source = TAVRO_SOURCE_DIR, map, out, table;
  // A level of -1 means the option was not given; the range check below keeps users from entering
  // it, while 0 is a valid level.
  int level = -1, jobs = 6, perturbed = 40, jitter = 2;
  unsigned seed = 1;
  bool all = false, force = false, verbose = false, noStars = false, tight = false, onlyStars = false;
  SearchOptions search;
  app.add_option("--source", source, "the source tree (resources and levels)")->check(CLI::ExistingDirectory);
  app.add_option("--level", level, "level number N: assets/levels/LevelN.tmj")->check(CLI::Range(0, 999999));
  app.add_option("--map", map, "any map file")->check(CLI::ExistingFile);
  app.add_flag("--all", all, "every assets/levels/Level<N>.tmj");
  app.add_option("--out", out, "folder the scripts are written to (default: <source>/docs/samples)");
  app.add_flag("--force", force, "replace scripts that exist");
  app.add_option("--table", table, "write the figures as a markdown table to this file");
  app.add_option("--jobs", jobs, "worker processes (at most 6 on a shared machine)")->check(CLI::Range(1, 64));
  // Bound straight to the search options, so the defaults shown are those of SearchOptions and the
  // values hold for both searches of every level.
  app.add_option("--beam", search.beam, "plans kept per step")->check(CLI::Range(1, 1000));
  app.add_option("--patience", search.patience, "steps without progress before a search gives up")
      ->check(CLI::Range(1, 10000));
  app.add_option("--robust-shift", search.robustShift,
                 "frames a kept plan's newest move is tried earlier and later (0: off)")
      ->check(CLI::Range(0, 30));
  app.add_option("--time-limit", search.timeLimit, "seconds per search")->check(CLI::Range(1.0, 86400.0));
  app.add_option("--perturbed", perturbed, "perturbed copies of the winning script for the difficulty figure")
      ->check(CLI::Range(0, 10000));
  app.add_option("--jitter", jitter, "frames each segment of a perturbed copy may move")->check(CLI::Range(0, 60));
  app.add_option("--seed", seed, "seed of the perturbations");
  app.add_flag("--no-stars", noStars, "search only a finishing route");
  // Given together, the two flags would skip both searches on a level that has stars, so the
  // parser refuses the pair.
  app.add_flag("--only-stars", onlyStars, "search only the route with every star (its figures stand for both)")
      ->excludes("--no-stars");
  bool noSnapshots = false;
  app.add_flag("--no-snapshots", noSnapshots,
               "replay every candidate's whole plan from a clean start instead of playing on from the "
               "snapshot of its prefix (slower; for comparison)");
  app.add_flag("-v,--verbose", verbose, "print the search's progress");
  app.add_flag("--tight", tight, "list the moves of the finishing route that fail when moved by one frame");
  // This macro returns from main on a bad option or on --help, so the code below sees only values
  // that passed the checks.
  CLI11_PARSE(app, argc, argv);
  search.verbose = verbose;
  search.snapshots = !noSnapshots;
  // Has to wait for the parse, since the default folder depends on --source.
  if (out.empty()) out = source + "/docs/samples";

  // The three ways to name maps add up, and a map named twice is searched twice.
  std::vector<std::string> maps;
  if (!map.empty()) maps.push_back(map);
  if (level >= 0) maps.push_back(source + "/assets/levels/Level" + std::to_string(level) + ".tmj");
  if (all)
    for (const auto& f : tavro::levels::LevelFiles(source + "/assets/levels")) maps.push_back(f);
  if (maps.empty()) {
    std::fprintf(stderr, "autoplay: name a level (--level N, --map FILE or --all)\n");
    return 2;
  }
  // Every kind registered before the first fork: the workers start from here.
  tavro::levels::InitProcess(source);
  ForkPool pool(jobs);
  std::vector<LevelReport> reports;
  int failures = 0;
  for (const std::string& file : maps) {
    // The parser checks only --map for existence; a path built from --level is first checked here.
    if (!std::filesystem::exists(file)) {
      std::fprintf(stderr, "autoplay: %s: no such map\n", file.c_str());
      ++failures;
      continue;
    }
    // An unreadable level is skipped before a report exists, so it gets no table row but still
    // counts as a failure.
    LevelInfo info;
    try {
      info = ReadLevelInfo(file);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "autoplay: %s\n", e.what());
      ++failures;
      continue;
    }
    LevelReport r;
    r.name = std::filesystem::path(file).stem().string();
    r.starCount = static_cast<int>(info.stars.size());
    // With --only-stars this search is left out only if the level has stars; a starless level
    // still needs its finishing route.
    if (!onlyStars || r.starCount == 0) {
      std::fprintf(stderr, "%s: searching a finishing route...\n", r.name.c_str());
      search.allStars = false;
      r.finish = FindRoute(info, search, pool);
      if (r.finish.found) r.finishRun = Replay(file, r.finish.plan, pool);
      std::fprintf(stderr, "%s: finish %s (%.1f s searched, %lld runs)\n", r.name.c_str(),
                   r.finish.found && r.finishRun.finished ? "found" : "NOT found", r.finish.seconds, r.finish.runs);
    }
    if (!noStars && r.starCount > 0) {
      std::fprintf(stderr, "%s: searching a route with all %d stars...\n", r.name.c_str(), r.starCount);
      search.allStars = true;
      r.stars = FindRoute(info, search, pool);
      if (r.stars.found) r.starsRun = Replay(file, r.stars.plan, pool);
      std::fprintf(stderr, "%s: all stars %s (%.1f s searched, %lld runs)\n", r.name.c_str(),
                   r.stars.found && r.starsRun.finished ? "found" : "NOT found", r.stars.seconds, r.stars.runs);
    } else if (r.starCount == 0) {
      // Without stars any finishing route has them all, so the same result stands for both.
      r.stars = r.finish;
      r.starsRun = r.finishRun;
    }
    if (onlyStars && r.starCount > 0) {
      // The star route also stands in as the finishing one, so the difficulty and tight moves
      // below are measured on it.
      r.finish = r.stars;
      r.finishRun = r.starsRun;
    }
    const bool finishOk = r.finish.found && r.finishRun.finished;
    // The replay itself must have eaten every star; for a starless level the last test is 0 >= 0.
    const bool starsOk = r.stars.found && r.starsRun.finished && r.starsRun.stars >= r.starCount;
    if (finishOk) r.difficulty = Robustness(file, r.finish.plan, perturbed, jitter, seed, pool);
    // Measured even without --tight, because the count goes into the summary and the table; the
    // flag only adds the list of single spots.
    const std::vector<TightSpot> spots = finishOk ? TightSpots(file, r.finish.plan, pool) : std::vector<TightSpot>{};
    if (finishOk) {
      std::vector<int> segs;
      // One segment can have several spots, for example one for each direction of the shift. Spots
      // in segments 3, 3 and 7 count as 2.
      for (const TightSpot& t : spots)
        if (std::find(segs.begin(), segs.end(), t.segment) == segs.end()) segs.push_back(t.segment);
      r.tight = static_cast<int>(segs.size());
      // Only the borders between segments count: a plan of 12 segments has 11.
      r.boundaries = static_cast<int>(r.finish.plan.size()) - 1;
    }
    if (tight)
      for (const TightSpot& t : spots)
        std::printf(
            "%s: tight: segment %d (frame %lld, %d frames, dir %d, jump %d) fails moved %+d frame(s): %s at x %.1f\n",
            r.name.c_str(), t.segment, t.frame, t.what.frames, t.what.dir, t.what.jump, t.shift, t.outcome.c_str(),
            static_cast<double>(t.x));
    // The script written is the one with every star when there is one, else the finishing one.
    const int n = tavro::levels::LevelNumber(file);
    // A map without a level number keeps its own file stem as the script's name.
    const std::string base = out + "/" + (n >= 0 ? "Level" + std::to_string(n) : r.name);
    // If a star route exists but its file may not be replaced, the finishing script does not take
    // its place under this name.
    if (starsOk && Write(base + ".input", Header(r, r.stars, r.starsRun, true) + ToScript(r.stars.plan, ""), force))
      r.written = base + ".input";
    else if (!starsOk && finishOk &&
             Write(base + ".input", Header(r, r.finish, r.finishRun, false) + ToScript(r.finish.plan, ""), force))
      r.written = base + ".input";
    // A starless level is left out, since its two routes are the same plan.
    if (finishOk && starsOk && r.starCount > 0)
      Write(base + ".finish.input", Header(r, r.finish, r.finishRun, false) + ToScript(r.finish.plan, ""), force);
    // Printed for failed levels too; the difficulty and tight figures then appear as -1 instead of
    // the table's dash.
    std::printf(
        "%s: finish %s s (%d deaths, %d coins, %d/%d stars, searched %.1f s); all stars %s s (%d coins, "
        "searched %.1f s); still finishing when perturbed %.2f, tight moves %d of %d%s%s\n",
        r.name.c_str(), Seconds(r.finishRun, finishOk).c_str(), r.finishRun.deaths, r.finishRun.coins,
        r.finishRun.stars, r.starCount, r.finish.seconds, Seconds(r.starsRun, starsOk).c_str(), r.starsRun.coins,
        r.stars.seconds, r.difficulty, r.tight, r.boundaries, r.written.empty() ? "" : "; wrote ", r.written.c_str());
    // Redirected output is buffered in blocks, so without the flush a long run would show its
    // lines late.
    std::fflush(stdout);
    if (!finishOk || !starsOk) ++failures;
    // `r` is moved from here, so nothing after this line may read it.
    reports.push_back(std::move(r));
    if (!table.empty() && !WriteTable(table, reports)) return 2;
  }
  // Covers maps skipped by `continue`, which never reach the write in the loop: if all were
  // skipped, this still leaves a table with only its heading.
  if (!table.empty() && !WriteTable(table, reports)) return 2;
  return failures > 0 ? 1 : 0;
}
