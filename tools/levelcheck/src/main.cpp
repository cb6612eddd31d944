// levelcheck: checks level maps and compares their tile layouts. See docs/autoplay.md.
//
//   levelcheck                      every assets/levels/Level<N>.tmj of the source tree
//   levelcheck FILE.tmj ...         the given maps
//   levelcheck --similarity         also every pair's tile similarity; fails above the limit
//   levelcheck --contact-sheet F    also a picture of every map, drawn small, into the PNG F
//
// Prints one line per problem (file: object: what is wrong) and exits 1 when there is any.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Checks.h"
#include "ContactSheet.h"
#include "LevelHost.h"
#include "Similarity.h"

// The exit status is 0 when nothing is wrong, 1 for problems or a pair above the limit, and 2 when
// there are no maps or the contact sheet fails. Command-line errors leave through CLI11_PARSE with
// that library's own code.
int main(int argc, char** argv) {
  CLI::App app{"Checks level maps for a designer's mistakes and compares their tile layouts"};
  std::vector<std::string> files;
  std::string source = TAVRO_SOURCE_DIR;
  bool similarity = false, quiet = false;
  std::string sheet;
  int ppt = 4;
  double limit = tavro::levels::kSimilarityLimit;
  app.add_option("maps", files, "map files (default: every assets/levels/Level<N>.tmj)")->check(CLI::ExistingFile);
  app.add_option("--source", source, "the source tree (resources and levels)")->check(CLI::ExistingDirectory);
  app.add_flag("--similarity", similarity, "compare every pair of levels' solid tiles; fail above --limit");
  app.add_option("--limit", limit, "most similar share allowed (0..1)")->check(CLI::Range(0.0, 1.0));
  app.add_option("--contact-sheet", sheet, "draw every map small into this PNG file");
  app.add_option("--pixels-per-tile", ppt, "scale of the contact sheet")->check(CLI::Range(1, 32));
  app.add_flag("-q,--quiet", quiet, "print only the problems");
  CLI11_PARSE(app, argc, argv);

  // This has to follow the parsing, because --source may have replaced the built-in source path.
  tavro::levels::InitProcess(source);
  if (files.empty()) files = tavro::levels::LevelFiles(source + "/assets/levels");
  if (files.empty()) {
    std::fprintf(stderr, "levelcheck: no maps to check (no %s/assets/levels/Level<N>.tmj)\n", source.c_str());
    return 2;
  }
  int problems = 0;
  std::vector<tavro::levels::LevelFacts> built;
  for (const std::string& file : files) {
    std::vector<tavro::levels::Problem> found;
    {
      // Each map gets a world of its own, destroyed at the end of this block. Facts moved into
      // built are used after that by CompareAll and WriteContactSheet, so they must hold no
      // reference into the world.
      tavro::levels::LevelWorld world;
      try {
        tavro::levels::LevelFacts facts = tavro::levels::BuildAndRead(world, file);
        found = tavro::levels::CheckLevel(facts);
        // The move comes after CheckLevel, which still reads the facts. Maps with problems are
        // kept too; a map that failed to load is not, so built can be shorter than files.
        if (similarity || !sheet.empty()) built.push_back(std::move(facts));
      } catch (const std::exception& e) {
        // A map that throws becomes one ordinary problem, and the loop goes on to the remaining
        // files.
        found.push_back({file, 0, "map", std::string("refused by the game's loader: ") + e.what()});
      }
    }
    for (const auto& p : found) std::printf("%s\n", p.Line().c_str());
    if (found.empty() && !quiet) std::printf("%s: ok\n", file.c_str());
    problems += static_cast<int>(found.size());
  }
  int status = problems > 0 ? 1 : 0;
  // Two levels make the first pair; with fewer the list would be empty and pairs.front() below
  // would be invalid.
  if (similarity && built.size() >= 2) {
    const auto pairs = tavro::levels::CompareAll(built);
    if (!quiet)
      for (const auto& p : pairs)
        std::printf("similarity %s %s %.3f\n", built[p.a].file.c_str(), built[p.b].file.c_str(), p.share);
    // CompareAll sorts by falling share, so if this pair is within the limit, every other pair is
    // as well.
    const auto& top = pairs.front();
    std::printf("most similar: %s and %s share %.3f of their column %d-grams (limit %.3f)\n", built[top.a].file.c_str(),
                built[top.b].file.c_str(), top.share, tavro::levels::kNgram, limit);
    // A share equal to the limit passes.
    if (top.share > limit) {
      std::printf("%s: too similar to %s (%.3f > %.3f): a copy with shifted tiles?\n", built[top.b].file.c_str(),
                  built[top.a].file.c_str(), top.share, limit);
      status = 1;
    }
  }
  if (!sheet.empty()) {
    const std::string error = tavro::levels::WriteContactSheet(built, sheet, ppt);
    if (!error.empty()) {
      std::fprintf(stderr, "levelcheck: contact sheet: %s\n", error.c_str());
      // This replaces a status of 1 set earlier, so a failed sheet takes precedence over map
      // problems.
      status = 2;
    } else if (!quiet) {
      std::printf("contact sheet of %zu level(s): %s\n", built.size(), sheet.c_str());
    }
  }
  if (!quiet) std::printf("levelcheck: %zu map(s), %d problem(s)\n", files.size(), problems);
  return status;
}
