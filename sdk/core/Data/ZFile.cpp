// ZFile: paths under the persistent directory, atomic replacement, and the documented log lines.
#include "sdk/core/Data/ZFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {
namespace fs = std::filesystem;
namespace {
// Stores texts as files below the engine's persistent directory, whose path is cached under a
// mutex. A save writes a uniquely named temporary beside the target, flushes it, renames it over
// the target and flushes the folder, so the target name leads to either the old text or the whole
// new one. Temporaries left by an interrupted run share a name marker, by which a later clean-up
// finds them. A failed save is logged and returns false, while reading throws.
std::mutex g_pathMutex;
std::optional<std::string> g_persistentPath;  // guarded by g_pathMutex
std::atomic<unsigned> g_tempCounter{0};

constexpr const char* kTempMarker = ".tmp.";

// Asks the engine before taking the lock, so no outside code runs under it. A failed call is
// cached as an empty path, which PersistentDataPath accepts as known until Init asks again.
std::string CacheFromEngine() {
  std::string path;
  try {
    path = eng::Application::persistentDataPath();
  } catch (...) {
    path.clear();
  }
  std::lock_guard lock(g_pathMutex);
  g_persistentPath = path;
  return path;
}

// Call it straight after the failed system call, because any later call may change errno.
[[noreturn]] void ThrowErrno(const std::string& what, const std::string& path) {
  throw ZSdkException(fmt::format("{} {}: {}", what, path, std::strerror(errno)));
}

// Closes a descriptor once.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Hands the descriptor over, so the destructor won't close it a second time; WriteDurably needs
  // this to check the result of close itself.
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

void WriteDurably(const std::string& tempPath, const std::string& text) {
  // O_EXCL makes an existing file of that name an error instead of overwriting it.
  Fd file{::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
  if (file.fd < 0) ThrowErrno("Cannot create", tempPath);
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write may take only part of the text: if 4 of 10 bytes go out, data moves on by 4 and the
    // loop repeats with 6 left.
    ssize_t n = ::write(file.fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("Cannot write", tempPath);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // Must come before the caller's rename; otherwise a power loss could leave the final name on
  // incomplete content.
  if (::fsync(file.fd) != 0) ThrowErrno("Cannot flush", tempPath);
  if (::close(file.Release()) != 0) ThrowErrno("Cannot close", tempPath);
}

// Flushes the directory entry itself, since flushing a file does not make its rename durable.
void SyncFolder(const fs::path& folder) {
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0) ThrowErrno("Cannot open folder", folder.string());
  // EINVAL is tolerated because some file systems do not support fsync on a directory.
  if (::fsync(dir.fd) != 0 && errno != EINVAL) ThrowErrno("Cannot flush folder", folder.string());
}
}  // namespace

void ZFile::Init() {
  CacheFromEngine();
  CoreLogger::Instance().Info("ZFile init complete");
}

std::string ZFile::PersistentDataPath() {
  {
    std::lock_guard lock(g_pathMutex);
    if (g_persistentPath) return *g_persistentPath;
  }
  return CacheFromEngine();
}

std::string ZFile::GetFilePath() const {
  std::string name = fileName;
  // "Data" becomes "Data.txt", while "a.txt" stays as it is. The length test comes first because
  // size() - 4 would wrap around for shorter names.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) name += ".txt";
  fs::path path = fs::path(PersistentDataPath()) / "data" / name;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) throw ZSdkException(fmt::format("Cannot create folder {}: {}", path.parent_path().string(), ec.message()));
  return path.string();
}

bool ZFile::Save(const std::string& text) {
  std::string path;
  std::string tempPath;
  try {
    path = GetFilePath();
    // The process id separates processes and the counter separates saves within one. Staying in
    // the target's folder keeps the rename within one directory.
    tempPath = fmt::format("{}{}{}.{}", path, kTempMarker, ::getpid(), g_tempCounter.fetch_add(1));
    WriteDurably(tempPath, text);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) ThrowErrno("Cannot replace", path);
    // The temporary's name is gone after the rename, so clearing it keeps the handler from
    // unlinking it if the folder flush throws.
    tempPath.clear();
    SyncFolder(fs::path(path).parent_path());
    return true;
  } catch (...) {
    auto error = std::current_exception();
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    CoreLogger::Instance().Error("Failed to save data to: " + (path.empty() ? fileName : path));
    CoreLogger::Instance().Error(error);
    return false;
  }
}

bool ZFile::Exists() const {
  std::error_code ec;
  // An error from the check itself counts as absent, but GetFilePath can still throw.
  return fs::exists(GetFilePath(), ec);
}

std::optional<std::string> ZFile::KeepAside() const {
  std::string path = GetFilePath();
  std::time_t now = std::chrono::system_clock::to_time_t(ZTime::Now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = fmt::format("{}.unreadable-{}", path, stamp);
  // A second file set aside within the same second gets "-1" after the stamp, then "-2", so an
  // earlier copy is not overwritten by the rename.
  for (int n = 1; fs::exists(aside); ++n) aside = fmt::format("{}.unreadable-{}-{}", path, stamp, n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    CoreLogger::Instance().Error(
        fmt::format("Failed to keep the unreadable file {} aside as {}: {}", path, aside, std::strerror(errno)));
    return std::nullopt;
  }
  CoreLogger::Instance().Warning(fmt::format("The unreadable file {} was kept aside as {}", path, aside));
  return aside;
}

// Matches any process id and counter, so call it before saves to this file begin, as the pool does
// while loading. The prefix includes the full file name, for example "Data.txt.tmp.", which leaves
// other files' temporaries alone. A folder that cannot be listed is skipped silently.
void ZFile::RemoveStaleTemporaries() const {
  fs::path path = GetFilePath();
  std::string prefix = path.filename().string() + kTempMarker;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) {
      std::error_code removeError;
      fs::remove(entry.path(), removeError);
      if (removeError) {
        CoreLogger::Instance().Warning(
            fmt::format("Cannot remove the left-over file {}: {}", entry.path().string(), removeError.message()));
      }
    }
  }
}

std::string ZFile::ReadAll(const std::string& path) {
  // A stored file replaced by a symbolic link or a folder is refused, never followed elsewhere.
  Fd in{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (in.fd < 0) {
    if (errno == ELOOP) throw ZSdkException(fmt::format("Cannot open {}: it is a symbolic link, not followed", path));
    ThrowErrno("Cannot open", path);
  }
  struct stat info {};
  // Checks the opened descriptor rather than the path, so the answer concerns the very file that
  // is read below.
  if (::fstat(in.fd, &info) != 0) ThrowErrno("Cannot read", path);
  if (!S_ISREG(info.st_mode)) throw ZSdkException(fmt::format("Cannot open {}: it is not a regular file", path));
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("Cannot read", path);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

void ZFile::LogLoadFailure(const std::string& path, std::exception_ptr error) {
  // A missing file is the first run's normal case: information, not a warning.
  std::error_code ec;
  // An empty path, or an existence check that itself fails, does not count as a first run and is
  // logged as a warning.
  const bool firstRun = !path.empty() && !fs::exists(path, ec) && !ec;
  const std::string text =
      "Failed to load file from: " + path +
      ". If this is the first time you run game with SDK, ignore this exception. If this is not the first time, "
      "something is definitely wrong (._.|||)";
  if (firstRun) {
    CoreLogger::Instance().Info(text);
    CoreLogger::Instance().Info(error);
  } else {
    CoreLogger::Instance().Warning(text);
    CoreLogger::Instance().Warning(error);
  }
}

}  // namespace Zorvin
