// LogFile: the run's debug-log file under the data directory, with the last few runs kept beside it.
// Depends on engine/core Debug.
#pragma once

#include <string>

namespace tavro::app {

/// How many runs' logs are kept: tavro.log (this run), tavro.1.log (the one before) .. tavro.4.log.
constexpr int kKeptLogs = 5;

/// The log file of this run: `<dataDir>/logs/tavro.log`.
std::string LogFilePath(const std::string& dataDir);

/// Moves the older logs one place on (tavro.log to tavro.1.log and so on; the oldest beyond `keep`
/// is removed), then sends the debug log to a new tavro.log. Returns an empty text on success, else
/// what failed (the run goes on without a file).
std::string OpenRunLog(const std::string& dataDir, int keep = kKeptLogs);

}  // namespace tavro::app

namespace tavro::app {

/// Sets up the debug log for a run: the terminal shows warnings and errors (everything with
/// `verbose`, which also keeps the log on when the game switches it off) and the file
/// `<dataDir>/logs/tavro.log` gets every line. A file that cannot be opened is reported on the
/// terminal and the run goes on.
void StartRunLog(const std::string& dataDir, bool verbose);

}  // namespace tavro::app
