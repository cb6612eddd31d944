// The data pool: its file, every operation's flag and null rule, unreadable files and failed saves.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "sdk/core/Data/ZDataPool.h"
#include "tests/support/SdkTestSupport.h"

using namespace Zorvin;
namespace fs = std::filesystem;

namespace {
void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
std::string ReadFile(const std::string& path) { return ZFile::ReadAll(path); }
nlohmann::json ReadPoolFile(const std::string& path) { return nlohmann::json::parse(ReadFile(path)); }
}  // namespace

class DataPool : public ::testing::Test {
 protected:
  Testing::TempDataDir dir;
  Testing::LogCapture log;
};

TEST_F(DataPool, FirstRunLogsTheMissingFileOnceReadsDefaultsAndTheFirstSaveCreatesTheFile) {
  ZDataPool pool;
  // The first run's missing file is information, not a warning.
  EXPECT_EQ(log.Count("Failed to load file from: " + dir.PoolPath(), eng::LogLevel::Info), 1);
  EXPECT_EQ(log.Count("Failed to load file from: " + dir.PoolPath(), eng::LogLevel::Warning), 0);
  EXPECT_EQ(pool.GetOrDefault<int>("Session_Count", 3), 3);
  EXPECT_FALSE(fs::exists(dir.PoolPath()));
  pool.Save<int>("Session_Count", 5);
  pool.Save<std::string>("ZDeviceInfoRepo_Device_Id", "abc");
  pool.Save("LATEST_DATE", DateTime::Parse("2024-03-05 14:07:09+01:00"));
  ASSERT_TRUE(pool.SaveData());
  EXPECT_EQ(log.Count("Save Data finished"), 1);
  // A JSON object of JSON texts.
  nlohmann::json file = ReadPoolFile(dir.PoolPath());
  EXPECT_EQ(file["Session_Count"], "5");
  EXPECT_EQ(file["ZDeviceInfoRepo_Device_Id"], "\"abc\"");
  EXPECT_EQ(file["LATEST_DATE"], "\"2024-03-05 14:07:09+01:00\"");
  // The next run reads it back.
  ZDataPool next;
  EXPECT_EQ(next.GetOrDefault<int>("Session_Count", 0), 5);
  EXPECT_EQ(next.GetOrDefault<std::string>("ZDeviceInfoRepo_Device_Id", ""), "abc");
  EXPECT_EQ(next.GetOrDefault("LATEST_DATE", DateTime{}).ToString(), "2024-03-05 14:07:09+01:00");
}

TEST_F(DataPool, ComputeStoresValuesAndRemovesNullResults) {
  ZDataPool pool;
  // Absent int key, function giving 0: "0" is stored.
  EXPECT_EQ(pool.Compute<int>("n",
                              [](bool has, int v) {
                                EXPECT_FALSE(has);
                                EXPECT_EQ(v, 0);
                                return 0;
                              }),
            0);
  EXPECT_EQ(pool.cache.Get("n"), "0");
  EXPECT_EQ(pool.Compute<int>("n", [](bool has, int v) { return has ? v + 41 : -1; }), 41);
  // A nullable 64-bit value whose function gives null leaves the key absent.
  pool.Compute<std::optional<std::int64_t>>(
      "HasPassedLevel_3", [](bool, std::optional<std::int64_t>) { return std::optional<std::int64_t>{}; });
  EXPECT_FALSE(pool.HasKey("HasPassedLevel_3"));
  // A stored text of another type counts as absent (warning), and the result replaces it.
  pool.Save<std::string>("mixed", "text");
  EXPECT_EQ(pool.Compute<int>("mixed", [](bool has, int) { return has ? 1 : 2; }), 2);
  EXPECT_EQ(log.Count("The pool key \"mixed\" holds a value of another type", eng::LogLevel::Warning), 1);
  EXPECT_EQ(pool.cache.Get("mixed"), "2");
}

TEST_F(DataPool, GetOrSetStoresTheDefaultWhenAbsentOrUnreadable) {
  ZDataPool pool;
  // A null default on an absent key stores the text null and gives back null.
  EXPECT_EQ(pool.GetOrSet<std::optional<std::string>>("s", std::nullopt), std::nullopt);
  EXPECT_EQ(pool.cache.Get("s"), "null");
  EXPECT_EQ(pool.GetOrSet<std::int64_t>("CREATE_DATE", 1234), 1234);
  EXPECT_EQ(pool.GetOrSet<std::int64_t>("CREATE_DATE", 9999), 1234);
  // Unreadable: warning, replaced by the default.
  pool.Save<double>("CREATE_DATE", 1.5);
  EXPECT_EQ(pool.GetOrSet<std::int64_t>("CREATE_DATE", 77), 77);
  EXPECT_EQ(pool.cache.Get("CREATE_DATE"), "77");
  EXPECT_EQ(log.Count("holds a value of another type", eng::LogLevel::Warning), 1);
  // GetOrDefault never stores.
  EXPECT_EQ(pool.GetOrDefault<int>("missing", 4), 4);
  EXPECT_FALSE(pool.HasKey("missing"));
  pool.Save<std::string>("word", "w");
  EXPECT_EQ(pool.GetOrDefault<int>("word", 4), 4);
  EXPECT_EQ(pool.cache.Get("word"), "\"w\"");
}

TEST_F(DataPool, ComputeIfPresentAndComputeIfAbsentReportTheirOwnFlags) {
  ZDataPool pool;
  // ComputeIfPresent on an absent key: (false, default), no call.
  auto [present, before] = pool.ComputeIfPresent<int>("c", [](int) -> int {
    ADD_FAILURE();
    return 0;
  });
  EXPECT_FALSE(present);
  EXPECT_EQ(before, 0);
  pool.Save<int>("c", 10);
  auto [present2, before2] = pool.ComputeIfPresent<int>("c", [](int v) { return v * 2; });
  EXPECT_TRUE(present2);
  EXPECT_EQ(before2, 10);
  EXPECT_EQ(pool.GetOrDefault<int>("c", 0), 20);
  // A null result is stored as the text null (not removed).
  pool.Save("q", std::vector<int>{1, 2});
  auto [present3, list] = pool.ComputeIfPresent<std::optional<std::vector<int>>>(
      "q", [](const std::optional<std::vector<int>>&) { return std::optional<std::vector<int>>{}; });
  EXPECT_TRUE(present3);
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
  EXPECT_EQ(pool.cache.Get("q"), "null");
  // An unreadable text is removed (warning).
  pool.Save<std::string>("bad", "x");
  auto [present4, _] = pool.ComputeIfPresent<int>("bad", [](int v) { return v; });
  EXPECT_TRUE(present4);
  EXPECT_FALSE(pool.HasKey("bad"));

  // ComputeIfAbsent: (made now, value), then (false, existing).
  auto [made, id] = pool.ComputeIfAbsent<std::string>("id", [] { return std::string("first"); });
  EXPECT_TRUE(made);
  EXPECT_EQ(id, "first");
  auto [made2, id2] = pool.ComputeIfAbsent<std::string>("id", [] { return std::string("second"); });
  EXPECT_FALSE(made2);
  EXPECT_EQ(id2, "first");
  // A present text of another type makes the call fail.
  pool.Save<int>("num", 3);
  EXPECT_THROW((pool.ComputeIfAbsent<std::string>("num", [] { return std::string("x"); })), JsonReadException);
}

TEST_F(DataPool, LoadDropsNullMembersAndKeepsEveryOtherMember) {
  WriteFile(dir.PoolPath(), R"({"a":"1","gone":null,"hand":5,"s":"\"x\""})");
  ZDataPool pool;
  EXPECT_FALSE(pool.HasKey("gone"));
  EXPECT_EQ(pool.GetOrDefault<int>("a", 0), 1);
  EXPECT_EQ(pool.GetOrDefault<std::string>("s", ""), "x");
  // A member that is not a string: warned about, its JSON text kept as the value.
  EXPECT_EQ(log.Count("The pool member \"hand\" is a whole number", eng::LogLevel::Warning), 1);
  EXPECT_EQ(pool.GetOrDefault<int>("hand", 0), 5);
  EXPECT_EQ(log.Count("Failed to load file from"), 0);
}

TEST_F(DataPool, AnUnreadableFileIsKeptAsideAndThePoolStartsEmpty) {
  struct Case {
    const char* name;
    const char* content;
  };
  const std::string deep = R"({"Request_Queue":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  for (const Case& c : {Case{"torn", R"({"a":"1","b)"}, Case{"not an object", R"(["a","b"])"}, Case{"empty", ""},
                        Case{"nested 100,000 deep", deep.c_str()}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fs::path(dir.PoolPath()).parent_path());
    log.Clear();
    WriteFile(dir.PoolPath(), c.content);
    ZDataPool pool;
    EXPECT_EQ(pool.cache.Count(), 0u);
    EXPECT_EQ(log.Count("Failed to load file from: " + dir.PoolPath(), eng::LogLevel::Warning), 1);
    EXPECT_FALSE(fs::exists(dir.PoolPath()));
    int aside = 0;
    for (auto& e : fs::directory_iterator(fs::path(dir.PoolPath()).parent_path())) {
      if (e.path().filename().string().rfind("Data.txt.unreadable-", 0) == 0) {
        ++aside;
        EXPECT_EQ(ReadFile(e.path().string()), c.content);
      }
    }
    EXPECT_EQ(aside, 1);
  }
}

TEST_F(DataPool, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ZDataPool pool;
  pool.Save<int>("k", 1);
  ASSERT_TRUE(pool.SaveData());
  const std::string old = ReadFile(dir.PoolPath());
  for (int i = 0; i < 2000; ++i) pool.Save<std::string>("big" + std::to_string(i), std::string(100, 'x'));

  // Files may not grow past 4 KiB while the limit is in force: the write fails like a full disk.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved_ok = pool.SaveData();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(log.Count("Failed to save data to: " + dir.PoolPath(), eng::LogLevel::Error), 1);
  EXPECT_EQ(log.Count("Save Data finished"), 1) << "only the first, successful save says it finished";
  EXPECT_EQ(ReadFile(dir.PoolPath()), old);
  for (auto& e : fs::directory_iterator(fs::path(dir.PoolPath()).parent_path()))
    EXPECT_EQ(e.path().filename().string(), "Data.txt");
  // Memory is unchanged and the next save writes everything.
  ASSERT_TRUE(pool.SaveData());
  EXPECT_EQ(ReadPoolFile(dir.PoolPath()).size(), 2001u);
}

TEST_F(DataPool, ATemporaryFileLeftByAKilledSaveIsRemovedAtTheNextStart) {
  WriteFile(dir.PoolPath(), R"({"a":"1"})");
  WriteFile(dir.PoolPath() + ".tmp.4242.0", R"({"a":"1","b":)");
  ZDataPool pool;
  EXPECT_EQ(pool.GetOrDefault<int>("a", 0), 1);
  EXPECT_FALSE(fs::exists(dir.PoolPath() + ".tmp.4242.0"));
}

TEST_F(DataPool, FileNamesGetTheTextExtensionOnce) {
  EXPECT_EQ(ZFile("Sdk/Data").GetFilePath(), dir.PoolPath());
  EXPECT_EQ(ZFile("Sdk/Data.txt").GetFilePath(), dir.PoolPath());
  EXPECT_EQ(ZDataPool::DataFile(), "Sdk/Data");
}
