// CollectorStore: SQLite storage of accepted messages.
#include "CollectorStore.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include <sqlite3.h>

namespace collector {

namespace {
// Keeps accepted messages in one SQLite table behind a single connection, with a mutex that Add,
// All and Count hold while they use it. Add writes a group of envelopes as one transaction, so
// that a failed insert leaves none of them stored. All reads the rows back by id and decodes the
// data text again, since only the text is stored. Prepared queries run through Statement, which
// finalizes them on every way out, and Exec runs the plain SQL.
std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// Owns one prepared statement. It must be gone before the connection closes, which holds here
// because each one is local to a method.
struct Statement {
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt); }
  sqlite3_stmt* stmt = nullptr;
};

std::string Column(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  // SQLite gives a null pointer for a NULL column, and a std::string must not be built from one.
  return t ? reinterpret_cast<const char*>(t) : "";
}
}  // namespace

CollectorStore::CollectorStore(const std::string& file) : _file(file) {
  if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
    // A failed open can still leave a handle that needs closing, and the error text is copied
    // first because it belongs to that handle.
    std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    _db = nullptr;
    throw std::runtime_error("Cannot open the database " + file + ": " + why);
  }
  sqlite3_busy_timeout(_db, 5000);
  Exec(
      "CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT, received_at TEXT NOT NULL, "
      "path TEXT NOT NULL, event TEXT NOT NULL, client_send_time INTEGER NOT NULL, package_name TEXT NOT NULL, "
      "platform TEXT NOT NULL, data TEXT NOT NULL)");
}

CollectorStore::~CollectorStore() { sqlite3_close(_db); }

// Does not take the mutex: Add already holds it when it calls in, and locking a std::mutex twice
// on one thread is undefined.
void CollectorStore::Exec(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("SQLite error on " + _file + ": " + why);
  }
}

void CollectorStore::Add(const std::string& path, const std::vector<Envelope>& envelopes) {
  if (envelopes.empty()) return;
  std::lock_guard lock(_mutex);
  const std::string now = UtcNow();
  Exec("BEGIN");
  try {
    Statement insert(_db,
                     "INSERT INTO messages (received_at, path, event, client_send_time, package_name, platform, data) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const auto& e : envelopes) {
      // A stepped statement refuses new bindings until it is reset; on the first round the reset
      // changes nothing.
      sqlite3_reset(insert.stmt);
      sqlite3_bind_text(insert.stmt, 1, now.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert.stmt, 2, path.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert.stmt, 3, e.event.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert.stmt, 4, e.clientSendTime);
      sqlite3_bind_text(insert.stmt, 5, e.packageName.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert.stmt, 6, e.platform.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert.stmt, 7, e.data.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(insert.stmt) != SQLITE_DONE)
        throw std::runtime_error(std::string("SQLite insert: ") + sqlite3_errmsg(_db));
    }
    Exec("COMMIT");
  } catch (...) {
    // The insert statement is already finalized here, as it lives inside the try block; the
    // rollback then drops the rows inserted so far.
    Exec("ROLLBACK");
    throw;
  }
}

std::vector<StoredMessage> CollectorStore::All() const {
  std::lock_guard lock(_mutex);
  Statement select(_db,
                   "SELECT id, received_at, path, event, client_send_time, package_name, platform, data FROM messages "
                   "ORDER BY id");
  std::vector<StoredMessage> out;
  while (sqlite3_step(select.stmt) == SQLITE_ROW) {
    StoredMessage m;
    m.id = sqlite3_column_int64(select.stmt, 0);
    m.receivedAt = Column(select.stmt, 1);
    m.path = Column(select.stmt, 2);
    m.envelope.event = Column(select.stmt, 3);
    m.envelope.clientSendTime = sqlite3_column_int64(select.stmt, 4);
    m.envelope.packageName = Column(select.stmt, 5);
    m.envelope.platform = Column(select.stmt, 6);
    m.envelope.data = Column(select.stmt, 7);
    try {
      m.envelope.map = nlohmann::ordered_json::parse(m.envelope.data);
    } catch (const std::exception&) {
      // A row whose text does not decode is still returned, with a null map that callers must
      // expect.
      m.envelope.map = nullptr;
    }
    out.push_back(std::move(m));
  }
  return out;
}

std::int64_t CollectorStore::Count() const {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM messages");
  return sqlite3_step(count.stmt) == SQLITE_ROW ? sqlite3_column_int64(count.stmt, 0) : 0;
}

}  // namespace collector
