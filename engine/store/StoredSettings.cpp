// StoredSettings: in-memory copy of the settings table, committed to SQLite by Save().
#include "engine/store/StoredSettings.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace eng {

namespace {

enum class Kind : int { Int = 0, Float = 1, Text = 2 };

struct Value {
  Kind kind = Kind::Int;
  long long i = 0;
  double f = 0;
  std::string s;
};

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  bool opened = false;  // Open ran (the store may still be memory-only when db is null)
  std::string file;
  std::map<std::string, Value> values;
  // Changes since the last commit: a value to write, or nullopt for a deletion.
  std::map<std::string, std::optional<Value>> pending;
  bool pendingDeleteAll = false;
};

Store& GetStore() {
  static Store store;
  return store;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// RAII statement wrapper: every key and value reaches SQLite through bound parameters.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return _rc == SQLITE_OK && _stmt; }
  int prepareCode() const { return _rc; }
  sqlite3_stmt* get() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc = SQLITE_OK;
};

bool Exec(sqlite3* db, const char* sql, int* codeOut = nullptr) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  if (codeOut) *codeOut = rc;
  return rc == SQLITE_OK;
}

// Codes that mean "this file is not a settings store we can read", as opposed to I/O trouble.
bool IsUnreadable(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR || primary == SQLITE_FORMAT ||
         primary == SQLITE_MISMATCH;
}

// Reads rows of `select` into `out` until the end or the first error; returns the rows read.
int ReadRows(sqlite3* db, const char* sql, std::map<std::string, Value>& out, int* rcOut);

// Set by LoadFile when the file opens but fails its integrity check: the code it returns then.
constexpr int kDamaged = SQLITE_CORRUPT | (0x7f << 8);

// Opens the database and reads every row into `values`. Returns SQLITE_OK or the failing code. A
// file that opens but fails `PRAGMA integrity_check` returns kDamaged with the rows that could
// still be read in `values` (scanned from both ends, so rows past a damaged page are kept too).
int LoadFile(const std::string& file, sqlite3** dbOut, std::map<std::string, Value>& values) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  auto fail = [&](int code) {
    sqlite3_close(db);
    return code == SQLITE_OK ? SQLITE_CORRUPT : code;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db, 2000);
  // WAL with synchronous=FULL: a commit is on disk before Save() returns.
  if (!Exec(db, "PRAGMA journal_mode=WAL", &rc)) return fail(rc);
  if (!Exec(db, "PRAGMA synchronous=FULL", &rc)) return fail(rc);
  {
    // The full check (not quick_check): a store that opens but is damaged must not be used as it is.
    Statement check(db, "PRAGMA integrity_check(1)");
    if (!check.ok()) return fail(check.prepareCode());
    rc = sqlite3_step(check.get());
    const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
    if (!text || std::string(reinterpret_cast<const char*>(text)) != "ok") {
      std::map<std::string, Value> readable;
      int readRc = SQLITE_OK;
      ReadRows(db, "SELECT key, kind, value FROM settings ORDER BY key", readable, &readRc);
      ReadRows(db, "SELECT key, kind, value FROM settings ORDER BY key DESC", readable, &readRc);
      values = std::move(readable);
      sqlite3_close(db);
      return kDamaged;
    }
  }
  if (!Exec(db, kSchema, &rc)) return fail(rc);
  std::map<std::string, Value> loaded;
  ReadRows(db, "SELECT key, kind, value FROM settings", loaded, &rc);
  if (rc != SQLITE_DONE) return fail(rc);
  values = std::move(loaded);
  *dbOut = db;
  return SQLITE_OK;
}

int ReadRows(sqlite3* db, const char* sql, std::map<std::string, Value>& out, int* rcOut) {
  Statement select(db, sql);
  if (!select.ok()) {
    *rcOut = select.prepareCode();
    return 0;
  }
  int rows = 0;
  int rc = SQLITE_OK;
  std::map<std::string, Value>& loaded = out;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(select.get(), 0);
    if (!key) continue;
    Value v;
    switch (sqlite3_column_int(select.get(), 1)) {
      case 0:
        v.kind = Kind::Int;
        v.i = sqlite3_column_int64(select.get(), 2);
        break;
      case 1:
        v.kind = Kind::Float;
        v.f = sqlite3_column_double(select.get(), 2);
        break;
      case 2: {
        v.kind = Kind::Text;
        const unsigned char* t = sqlite3_column_text(select.get(), 2);
        int n = sqlite3_column_bytes(select.get(), 2);
        v.s = t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n)) : std::string();
        break;
      }
      default:
        continue;  // a kind written by a newer build: left alone in the file, not readable here
    }
    loaded.emplace(reinterpret_cast<const char*>(key), std::move(v));
    ++rows;
  }
  *rcOut = rc;
  return rows;
}

// Moves an unreadable store (and its journal files) to the first free "<file>.corrupt-N".
std::string KeepAside(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string target = file + ".corrupt-" + std::to_string(n);
    if (fs::exists(target, ec) || fs::exists(target + "-wal", ec)) continue;
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"})
      if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, target + suffix, ec);
    return target;
  }
  return {};
}

bool CommitLocked(Store& st) {
  if (!st.db) return false;
  if (st.pending.empty() && !st.pendingDeleteAll) return true;
  int rc = SQLITE_OK;
  if (!Exec(st.db, "BEGIN IMMEDIATE", &rc)) {
    Debug::LogError("StoredSettings: cannot start a commit to " + st.file + ": " + sqlite3_errstr(rc));
    return false;
  }
  bool ok = true;
  if (st.pendingDeleteAll) ok = Exec(st.db, "DELETE FROM settings", &rc);
  if (ok) {
    Statement upsert(st.db,
                     "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Statement remove(st.db, "DELETE FROM settings WHERE key = ?1");
    ok = upsert.ok() && remove.ok();
    for (auto it = st.pending.begin(); ok && it != st.pending.end(); ++it) {
      const std::string& key = it->first;
      sqlite3_stmt* s = it->second ? upsert.get() : remove.get();
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (const auto& v = it->second) {
        sqlite3_bind_int(s, 2, static_cast<int>(v->kind));
        if (v->kind == Kind::Int)
          sqlite3_bind_int64(s, 3, v->i);
        else if (v->kind == Kind::Float)
          sqlite3_bind_double(s, 3, v->f);
        else
          sqlite3_bind_text(s, 3, v->s.data(), static_cast<int>(v->s.size()), SQLITE_TRANSIENT);
      }
      rc = sqlite3_step(s);
      ok = rc == SQLITE_DONE;
    }
  }
  if (ok) ok = Exec(st.db, "COMMIT", &rc);
  if (!ok) {
    Debug::LogError("StoredSettings: commit to " + st.file + " failed (" + sqlite3_errmsg(st.db) +
                    "); the changes stay pending");
    Exec(st.db, "ROLLBACK");
    return false;
  }
  st.pending.clear();
  st.pendingDeleteAll = false;
  return true;
}

void CloseLocked(Store& st, bool commit) {
  if (commit) CommitLocked(st);
  if (st.db) sqlite3_close(st.db);
  st.db = nullptr;
  st.opened = false;
  st.file.clear();
  st.values.clear();
  st.pending.clear();
  st.pendingDeleteAll = false;
}

bool OpenLocked(Store& st, const std::string& file) {
  CloseLocked(st, true);
  st.opened = true;
  st.file = file;
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  const std::string recovering = file + ".recovering";
  // A recovery killed between keeping the damaged file aside and putting the recovered one in place.
  if (!std::filesystem::exists(file, ec) && std::filesystem::exists(recovering, ec))
    std::filesystem::rename(recovering, file, ec);
  // A store replaced by a symbolic link or a folder is refused, never followed elsewhere (nor moved
  // aside as if damaged): the settings live in memory this run and the path is left as it is.
  const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
  if (std::filesystem::is_symlink(status) ||
      (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))) {
    Debug::LogError("StoredSettings: " + file + " is " +
                    (std::filesystem::is_symlink(status) ? "a symbolic link" : "not a regular file") +
                    "; not opened, settings are kept in memory only this run");
    return false;
  }
  int rc = LoadFile(file, &st.db, st.values);
  if (rc == SQLITE_OK) return true;
  if (rc == kDamaged) {
    // The readable rows go into a fresh store next to it first, committed as every save is; only then
    // is the damaged file moved aside (never deleted) and the fresh one put in its place.
    std::map<std::string, Value> rows = std::move(st.values);
    st.values.clear();
    std::filesystem::remove(recovering, ec);
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(recovering + suffix, ec);
    Store fresh;
    fresh.file = recovering;
    bool written = LoadFile(recovering, &fresh.db, fresh.values) == SQLITE_OK;
    if (written) {
      for (auto& [key, value] : rows) fresh.pending[key] = value;
      written = CommitLocked(fresh);
      sqlite3_close(fresh.db);
    }
    std::string aside = written ? KeepAside(file) : std::string();
    if (!aside.empty()) std::filesystem::rename(recovering, file, ec);
    if (aside.empty() || ec) {
      Debug::LogError("StoredSettings: " + file +
                      " failed its integrity check and could not be replaced; settings are kept in memory only "
                      "this run (" +
                      std::to_string(rows.size()) + " readable rows)");
      st.values = std::move(rows);
      return false;
    }
    Debug::LogError("StoredSettings: " + file + " failed its integrity check; kept as " + aside + ", recovered " +
                    std::to_string(rows.size()) + " rows into a fresh store (damaged rows are lost)");
    rc = LoadFile(file, &st.db, st.values);
    if (rc == SQLITE_OK) return true;
  } else if (IsUnreadable(rc)) {
    std::string aside = KeepAside(file);
    if (aside.empty()) {
      Debug::LogError("StoredSettings: " + file + " is unreadable (" + sqlite3_errstr(rc) +
                      ") and could not be moved aside; settings are kept in memory only this run");
      return false;
    }
    Debug::LogError("StoredSettings: " + file + " is unreadable (" + sqlite3_errstr(rc) + "); kept as " + aside +
                    " and replaced by an empty store");
    rc = LoadFile(file, &st.db, st.values);
    if (rc == SQLITE_OK) return true;
  }
  Debug::LogError("StoredSettings: cannot open " + file + " (" + sqlite3_errstr(rc) +
                  "); settings are kept in memory only this run");
  return false;
}

Store& Opened() {
  Store& st = GetStore();
  if (!st.opened) OpenLocked(st, Application::persistentDataPath() + "/" + StoredSettings::kFileName);
  return st;
}

const Value* FindLocked(Store& st, const std::string& key) {
  auto it = st.values.find(key);
  return it == st.values.end() ? nullptr : &it->second;
}

void SetLocked(Store& st, const std::string& key, Value v) {
  st.pending[key] = v;
  st.values[key] = std::move(v);
}

}  // namespace

bool StoredSettings::Open(const std::string& file) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  return OpenLocked(st, file);
}

std::string StoredSettings::FilePath() {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  return st.opened ? st.file : std::string();
}

void StoredSettings::Close() {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  CloseLocked(st, true);
}

void StoredSettings::Abandon() {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  CloseLocked(st, false);
}

int StoredSettings::GetInt(const std::string& key, int defaultValue) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  const Value* v = FindLocked(Opened(), key);
  return v && v->kind == Kind::Int ? static_cast<int>(v->i) : defaultValue;
}

void StoredSettings::SetInt(const std::string& key, int value) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  Value v;
  v.kind = Kind::Int;
  v.i = value;
  SetLocked(Opened(), key, std::move(v));
}

float StoredSettings::GetFloat(const std::string& key, float defaultValue) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  const Value* v = FindLocked(Opened(), key);
  return v && v->kind == Kind::Float ? static_cast<float>(v->f) : defaultValue;
}

void StoredSettings::SetFloat(const std::string& key, float value) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  Value v;
  v.kind = Kind::Float;
  v.f = value;
  SetLocked(Opened(), key, std::move(v));
}

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  const Value* v = FindLocked(Opened(), key);
  return v && v->kind == Kind::Text ? v->s : defaultValue;
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  Value v;
  v.kind = Kind::Text;
  v.s = value;
  SetLocked(Opened(), key, std::move(v));
}

bool StoredSettings::HasKey(const std::string& key) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  return FindLocked(Opened(), key) != nullptr;
}

void StoredSettings::DeleteKey(const std::string& key) {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  Store& s = Opened();
  s.values.erase(key);
  s.pending[key] = std::nullopt;
}

void StoredSettings::DeleteAll() {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  Store& s = Opened();
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = true;
}

bool StoredSettings::Save() {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  return CommitLocked(Opened());
}

bool StoredSettings::HasUnsavedChanges() {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  return !st.pending.empty() || st.pendingDeleteAll;
}

}  // namespace eng

namespace eng {

nlohmann::json StoredSettings::ToJson() {
  Store& st = GetStore();
  std::lock_guard lock(st.mutex);
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, v] : Opened().values) {
    switch (v.kind) {
      case Kind::Int:
        out[key] = v.i;
        break;
      case Kind::Float:
        out[key] = v.f;
        break;
      case Kind::Text:
        out[key] = v.s;
        break;
    }
  }
  return out;
}

}  // namespace eng
