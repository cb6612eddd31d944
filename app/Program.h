// Program: boots the engine, the SDK and the game, runs frames (headless or windowed) and shuts down.
// Depends on every library of the program (through the module list, app/Modules.h).
#pragma once

#include <functional>
#include <string>

#include "app/Options.h"

namespace tavro::app {

/// Runs the whole program for the given options; returns the process exit code.
int RunProgram(const Options& options);

/// Registers every module's systems, components, scene builders and dump sections with the
/// current World, walking the module list (app/Modules.h).
void RegisterModules();

/// The scene a run starts in when no --scene/--level/--map is given.
const char* FirstSceneName();

class ScriptPlayer;
/// Routes the script's click and tap verbs to the UI module.
void ConnectScriptToUI(ScriptPlayer& player);

/// Installs the SDK's start hooks and endpoints; returns an error text
/// for a refused endpoint setting, empty on success.
std::string InstallSdk(const Options& options);

/// Commits what must survive the run (stored settings, then the SDK's workers stop); called after
/// the quit notification.
void CommitAtQuit();

/// Queues the --map file as the level to load after the first scene; returns its scene name, or ""
/// when there is no --map.
std::string LoadStartScene(const Options& options);

}  // namespace tavro::app
