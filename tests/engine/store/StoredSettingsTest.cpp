// Stored settings: persistence across reopen, durability against a killed process, unreadable files.
#include "engine/store/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace fs = std::filesystem;
using eng::StoredSettings;

namespace {

// Exercises the static StoredSettings store on a real file in a temporary directory made for each
// test. The usual path is Open, some Set calls, Save to commit them and Close, then a second Open
// to see what reached the disk. The fixture's sink gathers error lines, so a test can demand that
// none, or exactly one, was logged. Other tests kill a process before it saves, or put junk in the
// file, and check what the next Open makes of it. As the store is static, TearDown has to end its
// use before the next test.
class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal. A failed assertion here also keeps the test body from running.
    char pattern[] = "/tmp/tavro-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    _file = _dir + "/settings.db";
    // The sink captures the fixture, and the lock lets it be called from any thread. Lines below
    // Error level are dropped, so the error counts in the tests are not upset by warnings.
    eng::Debug::SetSink([this](eng::LogLevel level, std::string_view line) {
      std::lock_guard lock(_logMutex);
      if (level == eng::LogLevel::Error) _errors.emplace_back(line);
    });
  }
  // The order matters: the store is let go before its directory is deleted, and the sink is
  // removed before the fixture it points to is destroyed.
  void TearDown() override {
    StoredSettings::Abandon();
    eng::Debug::SetSink(nullptr);
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  // Returns a copy made under the lock, so callers can inspect it while logging goes on.
  std::vector<std::string> Errors() {
    std::lock_guard lock(_logMutex);
    return _errors;
  }

  std::string _dir;
  std::string _file;
  // Guards `_errors`, which the sink writes and Errors reads.
  std::mutex _logMutex;
  std::vector<std::string> _errors;
};

// Binary mode keeps every byte for exact comparison. A file that cannot be opened reads as an
// empty string, not as an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(StoredSettingsTest, SavedValuesOfEveryKindSurviveReopen) {
  ASSERT_TRUE(StoredSettings::Open(_file));
  StoredSettings::SetInt("AudioHandler.Music", 0);
  StoredSettings::SetInt("big", -2147483647);
  StoredSettings::SetFloat("volume", 0.25f);
  StoredSettings::SetString("prkey_highest_level_Resource", R"({"coin":100,"fireball":0})");
  // Keys and texts that would break a query built by string pasting.
  StoredSettings::SetString("it's'); DROP TABLE settings;--", "a'b\"c\n");
  StoredSettings::SetString("empty", "");
  StoredSettings::SetInt("deleted", 5);
  // The first Save puts `deleted` and the old music value on disk, so the second one has to remove
  // a stored row and replace another, not merely drop pending changes.
  StoredSettings::Save();
  StoredSettings::DeleteKey("deleted");
  StoredSettings::SetInt("AudioHandler.Music", 1);
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Close();

  ASSERT_TRUE(StoredSettings::Open(_file));
  // The default 7 differs from both the old value 0 and the new value 1, so a lost key and a stale
  // one can be told apart.
  EXPECT_EQ(StoredSettings::GetInt("AudioHandler.Music", 7), 1);
  EXPECT_EQ(StoredSettings::GetInt("big"), -2147483647);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("volume"), 0.25f);
  EXPECT_EQ(StoredSettings::GetString("prkey_highest_level_Resource"), R"({"coin":100,"fireball":0})");
  EXPECT_EQ(StoredSettings::GetString("it's'); DROP TABLE settings;--"), "a'b\"c\n");
  EXPECT_TRUE(StoredSettings::HasKey("empty"));
  // A stored empty text is a value: the default is only for a key that is missing or of another
  // kind.
  EXPECT_EQ(StoredSettings::GetString("empty", "x"), "");
  EXPECT_FALSE(StoredSettings::HasKey("deleted"));
  EXPECT_EQ(StoredSettings::GetInt("deleted", 42), 42);

  // Clearing and setting go into the same Save; the key set after DeleteAll must survive it.
  StoredSettings::DeleteAll();
  StoredSettings::SetInt("after", 3);
  StoredSettings::Save();
  StoredSettings::Close();
  ASSERT_TRUE(StoredSettings::Open(_file));
  EXPECT_FALSE(StoredSettings::HasKey("big"));
  EXPECT_EQ(StoredSettings::GetInt("after"), 3);
  EXPECT_TRUE(Errors().empty());
}

// Values are not converted between kinds: the text "12" is not parsed, 1.5 is not cut to 1 and the
// integer 12 is not widened to a float. Nothing is saved here, so reads also have to see pending
// values.
TEST_F(StoredSettingsTest, ReadingAnotherKindGivesTheDefault) {
  ASSERT_TRUE(StoredSettings::Open(_file));
  StoredSettings::SetString("text", "12");
  StoredSettings::SetInt("number", 12);
  StoredSettings::SetFloat("real", 1.5f);
  EXPECT_EQ(StoredSettings::GetInt("text", -1), -1);
  EXPECT_EQ(StoredSettings::GetString("number", "dflt"), "dflt");
  EXPECT_EQ(StoredSettings::GetInt("real", -1), -1);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("number", -1.0f), -1.0f);
  // Overwriting with another kind replaces the value and its kind.
  StoredSettings::SetInt("text", 4);
  EXPECT_EQ(StoredSettings::GetInt("text", -1), 4);
  EXPECT_EQ(StoredSettings::GetString("text", "gone"), "gone");
}

TEST_F(StoredSettingsTest, KilledProcessKeepsCommittedValuesAndLosesTheRest) {
  // The fork comes before this test opens the store, so the child opens its own and the parent
  // inherits none.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StoredSettings::Open(_file);
    StoredSettings::SetInt("committed", 1);
    StoredSettings::SetString("committedText", "kept");
    StoredSettings::Save();
    // Set after the only Save, so both this key and the 99 below must be lost, leaving `committed`
    // at 1.
    StoredSettings::SetInt("uncommitted", 2);
    StoredSettings::SetInt("committed", 99);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save the pending
    // values.
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  // Waiting first means the child is gone before the parent opens the file. The signal check
  // proves that it got as far as the kill and did not exit in some other way.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  ASSERT_TRUE(StoredSettings::Open(_file));
  EXPECT_EQ(StoredSettings::GetInt("committed"), 1);
  EXPECT_EQ(StoredSettings::GetString("committedText"), "kept");
  EXPECT_FALSE(StoredSettings::HasKey("uncommitted"));
}

TEST_F(StoredSettingsTest, UnreadableFileIsKeptAsideAndReplacedByAnEmptyStore) {
  const std::string garbage = "this is not a database, it is a note left by someone";
  std::ofstream(_file, std::ios::binary) << garbage;

  // Open succeeds despite the bad content; the trouble shows only in the log and in the copy set
  // aside.
  ASSERT_TRUE(StoredSettings::Open(_file));
  EXPECT_FALSE(StoredSettings::HasKey("anything"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find(_file), std::string::npos) << Errors()[0];
  EXPECT_EQ(ReadAll(_file + ".corrupt-1"), garbage);

  StoredSettings::SetInt("fresh", 1);
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Close();

  // A second bad file goes to the next free name; the first copy is never overwritten.
  std::ofstream(_file, std::ios::binary | std::ios::trunc) << "second bad file, also not a database";
  ASSERT_TRUE(StoredSettings::Open(_file));
  EXPECT_EQ(ReadAll(_file + ".corrupt-1"), garbage);
  EXPECT_EQ(ReadAll(_file + ".corrupt-2"), "second bad file, also not a database");
  // The second bad file replaced the store that held `fresh`, so the new one starts empty.
  EXPECT_FALSE(StoredSettings::HasKey("fresh"));
}

TEST_F(StoredSettingsTest, OpensItselfInThePersistentDataDirectoryOnFirstUse) {
  // Leaves no store open, so that SetInt below is the first use. The data path must be set before
  // it, since that call decides where the file goes.
  StoredSettings::Abandon();
  eng::Application::SetPersistentDataPath(_dir + "/data");
  StoredSettings::SetInt("k", 1);
  EXPECT_EQ(StoredSettings::FilePath(), _dir + "/data/settings.db");
  EXPECT_TRUE(StoredSettings::HasUnsavedChanges());
  EXPECT_TRUE(StoredSettings::Save());
  EXPECT_FALSE(StoredSettings::HasUnsavedChanges());
  EXPECT_TRUE(fs::exists(_dir + "/data/settings.db"));
}

TEST_F(StoredSettingsTest, DamagedStoreIsKeptAsideAndItsReadableRowsRecovered) {
  // 1. A store of many pages, closed cleanly (the journal folded into the file).
  ASSERT_TRUE(StoredSettings::Open(_file));
  // Adding 10000 keeps all keys at five digits, key10000 to key11999. The row number at the end of
  // each value makes it unique, so a row recovered under the wrong key would show.
  constexpr int kRows = 2000;
  const std::string filler(100, 'v');
  for (int i = 0; i < kRows; ++i)
    StoredSettings::SetString("key" + std::to_string(10000 + i), filler + std::to_string(i));
  StoredSettings::SetInt("coins", 121);
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Close();
  const auto size = fs::file_size(_file);
  // More than 40 pages of 4096 bytes means that one bad page is under a fortieth of the file,
  // which leaves room for the three-quarters bound below.
  ASSERT_GT(size, 40u * 4096u);

  // 2. One page in the middle is damaged, as a torn sector would leave it.
  const std::string original = ReadAll(_file);
  {
    // Opening for both reading and writing keeps the existing content; writing alone would
    // truncate it. The inner block closes the stream, so the damage is on disk before Open.
    std::fstream f(_file, std::ios::in | std::ios::out | std::ios::binary);
    // Integer division finds the start of the middle page: a file of 61 pages gives 61 / 2 = 30,
    // so offset 30 * 4096 = 122880.
    f.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
    const std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }

  // 3. Opening it keeps the damaged file aside as it was, recovers what can be read into a fresh
  //    store and says so; the damaged rows are gone, every recovered one is intact.
  ASSERT_TRUE(StoredSettings::Open(_file));
  // Checked separately, because a missing file would read as empty and also differ from
  // `original`.
  EXPECT_TRUE(fs::exists(_file + ".corrupt-1"));
  EXPECT_NE(ReadAll(_file + ".corrupt-1"), original);
  int recovered = 0;
  for (int i = 0; i < kRows; ++i) {
    const std::string key = "key" + std::to_string(10000 + i);
    if (!StoredSettings::HasKey(key)) continue;
    ++recovered;
    EXPECT_EQ(StoredSettings::GetString(key), filler + std::to_string(i)) << key;
  }
  // Recovery must bring back more than 1500 of the 2000 rows, yet not all, or the damage would
  // have hit no row.
  EXPECT_GT(recovered, kRows * 3 / 4);
  EXPECT_LT(recovered, kRows);
  EXPECT_EQ(StoredSettings::GetInt("coins"), 121);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("failed its integrity check"), std::string::npos) << Errors()[0];
  EXPECT_NE(Errors()[0].find("kept as " + _file + ".corrupt-1"), std::string::npos) << Errors()[0];
  // The extra row is `coins`, which the loop does not count.
  EXPECT_NE(Errors()[0].find("recovered " + std::to_string(recovered + 1) + " rows"), std::string::npos) << Errors()[0];

  // 4. The fresh store is whole and durable: it reopens without a complaint.
  StoredSettings::Close();
  ASSERT_TRUE(StoredSettings::Open(_file));
  EXPECT_EQ(StoredSettings::GetInt("coins"), 121);
  // The count is still the one error from the recovery, so reopening added none.
  EXPECT_EQ(Errors().size(), 1u);
}
