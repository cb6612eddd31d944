// Program: boots the engine, the SDK and the game, runs frames (headless or windowed) and shuts down.
// Depends on every library the build includes.
#pragma once

#include <functional>
#include <string>

#include "app/Options.h"

namespace tavro::app {

/// Runs the whole program for the given options; returns the process exit code.
int RunProgram(const Options& options);

/// Registers every module's systems, components, scene builders and dump sections with the
/// current World (the build decides which modules exist).
void RegisterModules();

/// Sets a function that registers the front end's own scenes in each new World (builds with a window).
void SetFrontEndScenes(std::function<void()> registerScenes);

/// The scene a run starts in when no --scene/--level/--map is given.
const char* FirstSceneName();

class ScriptPlayer;
/// Routes the script's click and tap verbs to the UI module (when the build has it).
void ConnectScriptToUI(ScriptPlayer& player);

/// Installs the SDK's start hooks and endpoints (when the build has the SDK); returns an error text
/// for a refused endpoint setting, empty on success.
std::string InstallSdk(const Options& options);

/// Commits what must survive the run (stored settings); called after the quit notification.
void CommitAtQuit();

/// Queues the --map file as the level to load after the first scene; returns its scene name, or ""
/// when there is no --map (or the build cannot load maps).
std::string LoadStartScene(const Options& options);

}  // namespace tavro::app
