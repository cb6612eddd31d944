// Faults on the files the game writes: the data pool and the stored settings under a write cut short
// (RLIMIT_FSIZE), a full disk (a small tmpfs), a read-only data folder and kill -9 in the middle of
// save cycles; and a stored file (settings, data pool, services.json, logs) replaced by a symbolic
// link or a folder, which is refused and never followed.
//
// Each fault runs in child processes (a limit, a kill or a lost privilege must not reach the test
// process) and ends in one row of the results table: runs, torn files (a store that does not read back
// whole), lost saves (a save reported done that is not on disk) and wrong exit codes (a save
// reported done that was not, or the other way round).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LogFile.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/store/StoredSettings.h"
#include "sdk/core/Data/ZDataPool.h"
#include "services/ServiceSettings.h"

namespace fs = std::filesystem;

namespace {

struct Row {
  const char* fault;
  int runs = 0, torn = 0, lost = 0, wrongExit = 0;
};

void Report(const Row& row) {
  std::printf("| %-44s | %5d | %4d | %4d | %15d |\n", row.fault, row.runs, row.torn, row.lost, row.wrongExit);
  EXPECT_EQ(row.torn, 0) << row.fault;
  EXPECT_EQ(row.lost, 0) << row.fault;
  EXPECT_EQ(row.wrongExit, 0) << row.fault;
}

// The folder of this process (ctest runs every test in a process of its own, in parallel).
fs::path ProcessDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tavro-faults-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Runs `body` in a child process; gives back its exit code (or 128 + the signal that ended it).
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The data pool file's generation: 0 before the first save, -2 when it does not read whole.
long long PoolGeneration(const fs::path& file) {
  if (!fs::exists(file)) return 0;
  try {
    // The pool file is an object of JSON texts: "gen" holds the text of a string.
    const auto pool = nlohmann::json::parse(ReadText(file));
    return std::stoll(nlohmann::json::parse(pool.at("gen").get<std::string>()).get<std::string>());
  } catch (const std::exception&) {
    return -2;
  }
}

// The stored settings' generation, read through SQLite alone: 0 before the first save, -2 when the
// store fails its integrity check.
long long SettingsGeneration(const fs::path& file) {
  if (!fs::exists(file)) return 0;
  sqlite3* db = nullptr;
  long long gen = -2;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_stmt* row = nullptr;
    if (ok) gen = 0;  // a store made by an open, nothing saved in it yet
    if (ok && sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'gen'", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW)
      gen = std::stoll(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
    sqlite3_finalize(row);
  }
  sqlite3_close(db);
  return gen;
}

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Debug::SetSink([](eng::LogLevel, std::string_view) {});
    _data = ProcessDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(_data);
    fs::create_directories(_data / "data");
    eng::Application::SetPersistentDataPath(_data.string());
  }
  void TearDown() override {
    eng::Debug::SetSink(nullptr);
    std::error_code ignored;
    fs::remove_all(_data, ignored);
  }
  // In a child: the pool on <data>/data/Faults/Pool.txt and the settings at <data>/settings.db.
  fs::path PoolFile() const { return _data / "data" / "Faults" / "Pool.txt"; }
  fs::path SettingsFile() const { return _data / "settings.db"; }

  fs::path _data;
};

// A generation of both stores: the number and a body of `bytes` bytes.
void SetGeneration(Zorvin::ZDataPool& pool, long long gen, std::size_t bytes) {
  pool.Save<std::string>("gen", std::to_string(gen));
  pool.Save<std::string>("body", std::string(bytes, static_cast<char>('a' + gen % 26)));
  eng::StoredSettings::SetString("gen", std::to_string(gen));
  eng::StoredSettings::SetString("body", std::string(bytes, static_cast<char>('a' + gen % 26)));
}

TEST_F(Faults, AWriteCutShortByTheFileSizeLimitKeepsTheOldFilesAndIsReported) {
  Row row{"write cut short (RLIMIT_FSIZE)"};
  constexpr std::size_t kBody = 64 * 1024;
  for (rlim_t limit : {1, 100, 4096, 20000, 40000, 65000, 70000, 100000, 130000, 140000}) {
    const int code = InChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the process
      eng::StoredSettings::Open(SettingsFile().string());
      Zorvin::ZDataPool pool("Faults/Pool");
      SetGeneration(pool, 1, 16);
      if (!pool.SaveData() || !eng::StoredSettings::Save()) return 50;
      SetGeneration(pool, 2, kBody);
      rlimit cut{limit, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &cut);
      const bool poolSaved = pool.SaveData();
      const bool settingsSaved = eng::StoredSettings::Save();
      int result = 0;
      // Cut short, each save must say so and leave the first generation whole.
      if (poolSaved != (PoolGeneration(PoolFile()) == 2)) result |= 1;
      if (!poolSaved && PoolGeneration(PoolFile()) != 1) result |= 2;
      rlimit open{RLIM_INFINITY, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &open);
      // The memory still holds the second generation: the next save writes it.
      if (!settingsSaved && !eng::StoredSettings::Save()) result |= 4;
      if (!pool.SaveData()) result |= 4;
      eng::StoredSettings::Close();
      return result;
    });
    ++row.runs;
    if (code & 1 || code & 4 || code >= 50) ++row.wrongExit;
    if (code & 2) ++row.torn;
    const long long pool = PoolGeneration(PoolFile()), settings = SettingsGeneration(SettingsFile());
    if (pool == -2 || settings == -2) ++row.torn;
    if (pool != 2 || settings != 2) ++row.lost;
    fs::remove_all(_data);
    fs::create_directories(_data / "data");
  }
  Report(row);
}

TEST_F(Faults, AFullDiskFailsTheSaveAndKeepsTheLastOneWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; the file-size limit stands in for it";
  const fs::path disk = _data / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{disk};
  Row row{"full disk (256 KiB tmpfs)"};
  const int code = InChild([&] {
    eng::Application::SetPersistentDataPath(disk.string());
    eng::StoredSettings::Open((disk / "settings.db").string());
    Zorvin::ZDataPool pool("Faults/Pool");
    long long saved = 0;
    int wrong = 0, failures = 0;
    // Each generation is larger than the one before, until the disk is full and some beyond.
    for (long long gen = 1; gen <= 40; ++gen) {
      SetGeneration(pool, gen, static_cast<std::size_t>(gen) * 6000);
      const bool ok = pool.SaveData();
      const long long onDisk = PoolGeneration(disk / "data" / "Faults" / "Pool.txt");
      if (ok ? onDisk != gen : onDisk != saved) ++wrong;
      if (ok) saved = gen;
      failures += ok ? 0 : 1;
      eng::StoredSettings::Save();
    }
    eng::StoredSettings::Close();
    std::printf("full disk: the pool saved up to generation %lld, %d saves refused\n", saved, failures);
    return wrong == 0 && failures > 0 ? 0 : 1;
  });
  row.runs = 40;
  if (code != 0) ++row.wrongExit;
  const long long pool = PoolGeneration(disk / "data" / "Faults" / "Pool.txt");
  const long long settings = SettingsGeneration(disk / "settings.db");
  if (pool <= 0 || settings == -2) ++row.torn;
  // No temporary file of a refused save is left to fill the disk further.
  for (const auto& entry : fs::directory_iterator(disk / "data" / "Faults"))
    EXPECT_EQ(entry.path().filename(), "Pool.txt") << "left behind by a refused save";
  Report(row);
}

TEST_F(Faults, AReadOnlyDataFolderRefusesEverySaveAndChangesNothing) {
  // First a normal run stores generation 1.
  ASSERT_EQ(InChild([&] {
              eng::StoredSettings::Open(SettingsFile().string());
              Zorvin::ZDataPool pool("Faults/Pool");
              SetGeneration(pool, 1, 16);
              const bool ok = pool.SaveData() && eng::StoredSettings::Save();
              eng::StoredSettings::Close();
              return ok ? 0 : 1;
            }),
            0);
  Row row{"read-only data folder"};
  const std::vector<fs::path> folders{_data, _data / "data", _data / "data" / "Faults"};
  // Root writes anywhere: the children drop to an unprivileged user, for whom the folders (the
  // owner's alone to write) are read-only; any other user takes the write permission away.
  const bool root = ::geteuid() == 0;
  if (!root)
    for (const fs::path& p : folders) fs::permissions(p, fs::perms::owner_write, fs::perm_options::remove);
  for (int run = 0; run < 5; ++run) {
    const int code = InChild([&] {
      if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 60;
      Zorvin::ZDataPool pool("Faults/Pool");
      eng::StoredSettings::Open(SettingsFile().string());
      SetGeneration(pool, 2 + run, 16);
      int wrong = 0;
      if (pool.SaveData()) ++wrong;
      if (eng::StoredSettings::Save()) ++wrong;
      eng::StoredSettings::Close();
      return wrong;
    });
    ++row.runs;
    if (code != 0) ++row.wrongExit;
  }
  if (!root)
    for (const fs::path& p : folders) fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
  const long long pool = PoolGeneration(PoolFile()), settings = SettingsGeneration(SettingsFile());
  if (pool == -2 || settings == -2) ++row.torn;
  if (pool != 1 || settings != 1) ++row.lost;
  Report(row);
}

TEST_F(Faults, KillNineDuringSaveCyclesLeavesNothingTornAndNothingLost) {
  Row row{"kill -9 during save cycles"};
  std::mt19937 random(19);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  long long lastAcked = 0;
  for (int cycle = 0; cycle < 200; ++cycle) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipeFds[0]);
      eng::StoredSettings::Open(SettingsFile().string());
      Zorvin::ZDataPool pool("Faults/Pool");
      // The start reads the generation the last run stored, then saves the next ones until killed;
      // each line written names a generation both stores hold.
      long long gen = std::stoll(pool.GetOrDefault<std::string>("gen", "0"));
      const long long stored = std::stoll(eng::StoredSettings::GetString("gen", "0"));
      dprintf(pipeFds[1], "start %lld %lld\n", gen, stored);
      for (;;) {
        ++gen;
        SetGeneration(pool, gen, 2000 + static_cast<std::size_t>(gen % 7) * 3000);
        if (!pool.SaveData() || !eng::StoredSettings::Save()) ::_exit(3);
        dprintf(pipeFds[1], "saved %lld\n", gen);
      }
    }
    ::close(pipeFds[1]);
    ::usleep(static_cast<useconds_t>(5000 + delayUs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string lines;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, n);
    ::close(pipeFds[0]);
    ++row.runs;
    if (!WIFSIGNALED(status)) ++row.wrongExit;  // a save failed (exit 3) or the child ended by itself
    std::istringstream in(lines);
    std::string word;
    long long value = 0, startPool = -1, startSettings = -1, acked = lastAcked;
    while (in >> word >> value) {
      if (word == "start") {
        startPool = value;
        in >> startSettings;
      } else if (word == "saved") {
        acked = value;
      }
    }
    // The start found what the last run acknowledged (or one later, saved just before the kill).
    if (startPool >= 0 && (startPool < lastAcked || startSettings < lastAcked)) ++row.lost;
    const long long pool = PoolGeneration(PoolFile()), settings = SettingsGeneration(SettingsFile());
    if (pool == -2 || settings == -2) ++row.torn;
    if (pool < acked || settings < acked) ++row.lost;
    if (pool == -2 || settings == -2 || pool < acked || settings < acked)
      ADD_FAILURE() << "run " << cycle << ": acknowledged " << acked << ", the pool holds " << pool << ", the settings "
                    << settings;
    lastAcked = std::max(acked, std::min(pool, settings));
  }
  std::printf("kill -9: %lld generations saved over %d runs\n", lastAcked, row.runs);
  EXPECT_GT(lastAcked, 20) << "the runs saved too little to mean anything";
  Report(row);
}

// What each stored file does when its path holds a link to a file elsewhere, or a folder.
TEST_F(Faults, AStoredFileReplacedByALinkOrAFolderIsRefusedAndNeverFollowed) {
  const fs::path outside = _data / "outside";
  fs::create_directories(outside);
  const std::string secret = R"({"ads": {"seed": 99}, "gen": "666"})";
  Row row{"stored file is a link or a folder"};
  struct Case {
    const char* store;
    std::function<fs::path()> path;     // the stored file
    std::function<int(bool link)> use;  // reads and writes it in a child; 0 when refused
  };
  const std::vector<Case> cases = {
      {"settings", [&] { return SettingsFile(); },
       [&](bool) {
         const bool opened = eng::StoredSettings::Open(SettingsFile().string());
         eng::StoredSettings::SetString("gen", "7");
         const bool saved = eng::StoredSettings::Save();
         eng::StoredSettings::Close();
         return opened || saved ? 1 : 0;
       }},
      {"data pool", [&] { return PoolFile(); },
       [&](bool) {
         Zorvin::ZDataPool pool("Faults/Pool");
         if (pool.HasKey("gen")) return 1;  // the file elsewhere was read
         pool.Save<std::string>("gen", "7");
         if (!pool.SaveData()) return 1;
         // Written as a file of its own at the path; what was there is kept aside.
         return fs::is_regular_file(fs::symlink_status(PoolFile())) ? 0 : 1;
       }},
      {"services.json", [&] { return _data / "services.json"; },
       [&](bool link) {
         const auto s = Tavro::Services::ServicesSettings::LoadFile((_data / "services.json").string());
         const bool said =
             !s.errors.empty() && s.errors[0].find(link ? "symbolic link" : "not a regular file") != std::string::npos;
         return s.ads.seed == 1 && said ? 0 : 1;
       }},
      {"log file", [&] { return _data / "logs" / "tavro.log"; },
       [&](bool) {
         const std::string error = tavro::app::OpenRunLog(_data.string());
         eng::Debug::WriteAlways(eng::LogLevel::Warning, "a line of this run");
         eng::Debug::CloseLogFile();
         const fs::path log = _data / "logs" / "tavro.log";
         return error.empty() && fs::is_regular_file(fs::symlink_status(log)) ? 0 : 1;
       }},
      {"log folder", [&] { return _data / "logs"; },
       [&](bool link) {
         const std::string error = tavro::app::OpenRunLog(_data.string());
         eng::Debug::WriteAlways(eng::LogLevel::Warning, "a line of this run");
         eng::Debug::CloseLogFile();
         // A link is refused with a reason; a real folder is the log folder.
         return link ? (error.find("symbolic link") != std::string::npos ? 0 : 1) : (error.empty() ? 0 : 1);
       }},
  };
  for (const Case& c : cases) {
    for (const bool link : {true, false}) {
      if (!link && std::string(c.store) == "log folder") continue;  // a folder is what it should be
      SCOPED_TRACE(std::string(c.store) + (link ? " as a link" : " as a folder"));
      fs::remove_all(_data / "logs");
      fs::remove_all(_data / "data");
      fs::remove_all(_data / "settings.db");
      fs::remove_all(_data / "services.json");
      fs::create_directories(_data / "data" / "Faults");
      fs::remove_all(outside);
      fs::create_directories(outside / "folder");
      WriteText(outside / "target", secret);
      WriteText(outside / "folder" / "inside", secret);
      const fs::path path = c.path();
      fs::create_directories(path.parent_path());
      if (link) {
        const std::string store = c.store;
        // The log's link leads nowhere yet: following it would make a file elsewhere.
        fs::create_symlink(store == "log folder" ? outside / "folder"
                           : store == "log file" ? outside / "new.log"
                                                 : outside / "target",
                           path);
      } else {
        fs::create_directory(path);
        WriteText(path / "inside", secret);
      }
      const int code = InChild([&] { return c.use(link); });
      ++row.runs;
      if (code != 0) ++row.wrongExit;
      // Nothing elsewhere was read into the store, written or replaced.
      if (ReadText(outside / "target") != secret || ReadText(outside / "folder" / "inside") != secret ||
          fs::exists(outside / "new.log"))
        ++row.torn;
      if (fs::directory_iterator(outside / "folder") != fs::directory_iterator() &&
          std::distance(fs::directory_iterator(outside / "folder"), fs::directory_iterator()) != 1)
        ++row.torn;
      if (!link) {
        // The folder is kept whole, at its place or aside.
        bool found = false;
        for (const auto& entry : fs::recursive_directory_iterator(_data))
          if (entry.path().filename() == "inside" && entry.path().parent_path() != outside / "folder")
            found = ReadText(entry.path()) == secret;
        if (!found) ++row.lost;
      }
    }
  }
  Report(row);
}

}  // namespace
