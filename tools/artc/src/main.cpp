// artc: the art compiler's command line.
//   artc build MANIFEST... --out DIR [--depfile FILE]   compile manifests into atlases
//   artc sheet ATLAS.json -o OUT.png [--cell N]          contact sheet of a compiled atlas
//   artc render FILE.svg -o OUT.png [--scale S] [--box x,y,w,h]  rasterise a source sheet
#include "ArtError.h"
#include "AtlasCompiler.h"
#include "ContactSheet.h"
#include "Manifest.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>

// Declares the three subcommands with variables that CLI11 fills while parsing, then runs the
// chosen one. Returns 0 on success and 1 when the work throws; a command line that does not parse
// returns earlier with CLI11's own code.
int main(int argc, char** argv) {
  CLI::App app{"artc: compiles the game's SVG art into texture atlases"};
  app.require_subcommand(1);

  std::vector<std::string> manifests;
  std::string outDir, depfile;
  bool quiet = false;
  auto* build = app.add_subcommand("build", "compile manifests into <out>/<atlas>.png and .json");
  build->add_option("manifests", manifests, "manifest files (*.atlas.json)")->required()->check(CLI::ExistingFile);
  build->add_option("--out", outDir, "output folder")->required();
  build->add_option("--depfile", depfile, "write a dependency file (one manifest only)");
  build->add_flag("-q,--quiet", quiet, "print nothing on success");

  std::string atlasJson, sheetOut;
  artc::ContactSheetOptions sheetOptions;
  auto* sheet = app.add_subcommand("sheet", "contact sheet of a compiled atlas");
  sheet->add_option("atlas", atlasJson, "compiled atlas index (.json)")->required()->check(CLI::ExistingFile);
  sheet->add_option("-o,--out", sheetOut, "output PNG")->required();
  // Bound straight to the options struct, so its own default holds when the flag is absent.
  sheet->add_option("--cell", sheetOptions.cell, "cell size in px")->check(CLI::Range(32, 1024));
  sheet->add_option("--columns", sheetOptions.columns, "cells per row")->check(CLI::Range(1, 64));

  std::string svg, renderOut, paletteFile, palette;
  double scale = 1;
  auto* render = app.add_subcommand("render", "rasterise a whole SVG source");
  render->add_option("svg", svg, "SVG file")->required()->check(CLI::ExistingFile);
  render->add_option("-o,--out", renderOut, "output PNG")->required();
  render->add_option("--scale", scale, "pixels per user unit")->check(CLI::Range(0.05, 16.0));
  render->add_option("--palettes", paletteFile, "palette file")->check(CLI::ExistingFile);
  render->add_option("--palette", palette, "palette name to apply");
  std::vector<double> box;
  // One comma-separated value such as 0,0,64,32 fills the four numbers; without the option the
  // vector stays empty and goes to RenderSvgFile that way.
  render->add_option("--box", box, "only this part: x,y,w,h in user units")->delimiter(',')->expected(4);

  // Returns from main on a bad command line and also for --help, so the code below can rely on the
  // required options and the range checks.
  CLI11_PARSE(app, argc, argv);

  try {
    // A subcommand tests true when it was given on the command line.
    if (*build) {
      // Each manifest would be handed the same depfile path, so several are refused before the
      // first is compiled.
      if (!depfile.empty() && manifests.size() != 1) {
        throw artc::ArtError("--depfile needs exactly one manifest");
      }
      // Manifests compile in the order given; an exception ends the loop and leaves the later ones
      // uncompiled.
      for (const std::string& path : manifests) {
        const auto start = std::chrono::steady_clock::now();
        const artc::Manifest m = artc::LoadManifest(path);
        const auto written = artc::CompileManifest(m, outDir, depfile);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (!quiet) {
          // Each atlas counts as two written paths, its .png and its .json, so 6 paths print as 3
          // atlases.
          std::printf("artc: %s -> %zu atlas(es), %zu frames, %lld ms\n", path.c_str(), written.size() / 2,
                      m.frames.size(), static_cast<long long>(ms));
        }
      }
    } else if (*sheet) {
      artc::WriteContactSheet(atlasJson, sheetOut, sheetOptions);
    } else if (*render) {
      artc::RenderSvgFile(svg, renderOut, scale, paletteFile, palette, box);
    }
  } catch (const artc::ArtError& e) {
    std::fprintf(stderr, "artc: error: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artc: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
