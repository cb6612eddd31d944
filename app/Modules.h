// Modules: the one list of the program's modules (engine, SDK, game, the program's own scenes and the
// desktop front end) and what each contributes at start-up and at quit. The program walks the list;
// the libraries themselves know nothing of it. Depends on every library the program links.
#pragma once

#include <span>
#include <string>

#include "app/Options.h"

namespace tavro::app {

/// What one module contributes. Any step may be null. The program walks the whole list once per step,
/// in list order, so the list's order is the start-up and the quit order.
struct Module {
  const char* name;
  /// Registers component kinds and process-wide hooks; called once per process.
  void (*registerKinds)();
  /// Registers scene builders and dump sections with the current World; called for every new World.
  void (*registerWorld)();
  /// Installs start hooks (once per process) and applies the command line's settings (every run);
  /// returns an error text for a refused setting, empty on success.
  std::string (*install)(const Options& options);
  /// Commits what must survive the run; called after the quit notification and the destruction of
  /// every object.
  void (*commitAtQuit)();
};

/// Every module of the program, in start-up order.
std::span<const Module> Modules();

}  // namespace tavro::app
