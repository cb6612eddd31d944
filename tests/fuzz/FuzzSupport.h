// Shared pieces of the fuzz harnesses: silent logs, a scratch folder of the process, files written
// whole, and the game's component kinds registered once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Fuzz {

/// The input as a text (bytes unchanged).
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// Sends every log line (engine and SDK channels) to nowhere, unless TAVRO_FUZZ_LOG is set: the lines
/// are still formatted, only not written. Idempotent.
void QuietLogs();

/// A folder of this process alone below the temporary directory, made on first use and removed at exit.
const std::string& ScratchDir();

/// Writes `text` to `path` (created or replaced), folders made as needed; aborts when it cannot.
void WriteFile(const std::string& path, std::string_view text);

/// Registers every component kind of the engine and the game (as the program does at start-up) and
/// points the resources at the shipped assets. Idempotent.
void RegisterGameKinds();

/// Runs `build` (which builds something into a fresh World) and then `frames` frames of that World.
/// A refusal by AssetError ends the input, but it must name its file: one that does not aborts, so the
/// fuzzer reports the input.
void BuildThenRun(const std::function<void()>& build, int frames);

/// Data directory of the run (the stored settings and the SDK's files), made below ScratchDir.
void UseScratchDataDir();

}  // namespace Fuzz
