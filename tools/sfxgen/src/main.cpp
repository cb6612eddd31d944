// sfxgen: the sound synthesiser's command line.
//   sfxgen build SOUNDS.json --out DIR [--only NAME]... [--depfile FILE]   write <DIR>/<Name>.wav
//   sfxgen list SOUNDS.json                                                 names and lengths
#include "SoundBank.h"
#include "Synth.h"
#include "SynthError.h"
#include "Wav.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

// Parses the command line, then either lists the sound bank or renders it to WAV files. Both
// commands load the bank first; build then checks the requested names, creates the output folder,
// writes clips before songs and finally the dependency file. Faults below the parser arrive as
// exceptions at the single handler, which prints one line and returns 1. Files written before a
// fault stay on disk.
int main(int argc, char** argv) {
  CLI::App app{"sfxgen: synthesises the game's sound effects and music into WAV files"};
  app.require_subcommand(1);
  std::string sounds, outDir, depfile;
  std::vector<std::string> only;
  bool quiet = false;
  auto* build = app.add_subcommand("build", "render every clip (or --only some) to <out>/<Name>.wav");
  build->add_option("sounds", sounds, "the clip list (sounds.json)")->required()->check(CLI::ExistingFile);
  build->add_option("--out", outDir, "output folder")->required();
  build->add_option("--only", only, "render only these clips");
  build->add_option("--depfile", depfile, "write a dependency file naming every input");
  build->add_flag("-q,--quiet", quiet, "print nothing on success");
  std::string listPath;
  auto* list = app.add_subcommand("list", "print every clip with its length");
  list->add_option("sounds", listPath, "the clip list (sounds.json)")->required()->check(CLI::ExistingFile);
  // Returns from main by itself on a usage error or a help request. After it exactly one
  // subcommand has been chosen, so anything that is not list is build.
  CLI11_PARSE(app, argc, argv);

  namespace fs = std::filesystem;
  try {
    if (*list) {
      const sfxgen::SoundBank bank = sfxgen::LoadSoundBank(listPath);
      for (const auto& c : bank.clips) {
        // A clip's length is known only after rendering, since echo and trimming change it. A
        // silent clip therefore stops the listing with an error, while a song's length comes
        // straight from its bars and tempo.
        std::printf("%-24s effect  %.2f s\n", c.name.c_str(),
                    static_cast<double>(sfxgen::RenderClip(c).size()) / sfxgen::kSampleRate);
      }
      for (const auto& s : bank.songs) std::printf("%-24s music   %.2f s loop\n", s.name.c_str(), s.Seconds());
      return 0;
    }
    const sfxgen::SoundBank bank = sfxgen::LoadSoundBank(sounds);
    // Checked before the folder is created or anything is rendered, so a mistyped name leaves the
    // disk untouched.
    for (const std::string& name : only) {
      const bool known = std::any_of(bank.clips.begin(), bank.clips.end(), [&](auto& c) { return c.name == name; }) ||
                         std::any_of(bank.songs.begin(), bank.songs.end(), [&](auto& s) { return s.name == name; });
      if (!known) throw sfxgen::SynthError(sounds + ": --only " + name + ": no clip of that name");
    }
    auto wanted = [&](const std::string& name) {
      return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(outDir, ec);
    if (ec) throw sfxgen::SynthError(outDir + ": cannot create the output folder (" + ec.message() + ")");
    std::string first;
    int written = 0;
    for (const auto& c : bank.clips) {
      if (!wanted(c.name)) continue;
      const std::string path = (fs::path(outDir) / (c.name + ".wav")).string();
      sfxgen::WriteWav(path, sfxgen::ToPcm16(sfxgen::RenderClip(c)));
      // The first file written becomes the target of the dependency rule below.
      if (first.empty()) first = path;
      ++written;
    }
    for (const auto& s : bank.songs) {
      if (!wanted(s.name)) continue;
      const std::string path = (fs::path(outDir) / (s.name + ".wav")).string();
      sfxgen::WriteWav(path, sfxgen::ToPcm16(sfxgen::RenderSong(s)));
      if (first.empty()) first = path;
      ++written;
    }
    // Skipped when nothing was written, because the rule would have no target.
    if (!depfile.empty() && !first.empty()) {
      std::ofstream dep(depfile, std::ios::binary);
      dep << first << ":";
      // Writes a Make-style rule with one input per continued line. Every file the bank read is
      // listed, even when --only picked a single clip, and absolute paths keep the entries
      // independent of the working folder.
      for (const std::string& in : bank.inputs) dep << " \\\n  " << fs::absolute(in).string();
      dep << "\n";
    }
    if (!quiet) std::printf("sfxgen: %d clip(s) written to %s\n", written, outDir.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sfxgen: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
