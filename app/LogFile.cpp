// The run's log file and its rotation.
#include "app/LogFile.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"

namespace tavro::app {
namespace fs = std::filesystem;

namespace {
fs::path Numbered(const fs::path& folder, int n) {
  return folder / (n == 0 ? std::string("tavro.log") : "tavro." + std::to_string(n) + ".log");
}
}  // namespace

std::string LogFilePath(const std::string& dataDir) { return (fs::path(dataDir) / "logs" / "tavro.log").string(); }

std::string OpenRunLog(const std::string& dataDir, int keep) {
  const fs::path folder = fs::path(dataDir) / "logs";
  std::error_code ec;
  // The log folder replaced by a symbolic link is refused, never followed elsewhere.
  if (fs::is_symlink(fs::symlink_status(folder, ec)))
    return "the log folder " + folder.string() + " is a symbolic link, not followed";
  fs::create_directories(folder, ec);
  if (ec) return "cannot create the log folder " + folder.string() + ": " + ec.message();
  if (keep < 1) keep = 1;
  fs::remove(Numbered(folder, keep - 1), ec);
  for (int n = keep - 2; n >= 0; --n) {
    const fs::path from = Numbered(folder, n);
    // A log replaced by a link is moved as the link (a dangling one too), so the new log is a new file.
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, Numbered(folder, n + 1), ec);
    if (ec) return "cannot move the log " + from.string() + ": " + ec.message();
  }
  return eng::Debug::OpenLogFile(Numbered(folder, 0).string());
}

}  // namespace tavro::app

namespace tavro::app {

void StartRunLog(const std::string& dataDir, bool verbose) {
  eng::Debug::SetTerminalLevel(verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
  eng::Debug::SetKeptOn(verbose);
  if (auto error = OpenRunLog(dataDir); !error.empty()) eng::Debug::WriteAlways(eng::LogLevel::Warning, error);
}

}  // namespace tavro::app
