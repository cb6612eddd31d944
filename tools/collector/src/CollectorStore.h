// CollectorStore: the accepted messages in one SQLite table (prepared statements only).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "WireCheck.h"

struct sqlite3;

namespace collector {

/// One stored message.
struct StoredMessage {
  std::int64_t id = 0;
  std::string receivedAt;  ///< UTC "yyyy-MM-ddTHH:mm:ssZ"
  std::string path;        ///< "/batch/event-log-v2" or "/event-log-v2"
  Envelope envelope;
};

/// The message database. Thread-safe (one connection behind a mutex).
class CollectorStore {
 public:
  /// Opens (creating when needed) the database; throws std::runtime_error naming the file and reason.
  explicit CollectorStore(const std::string& file);
  ~CollectorStore();
  CollectorStore(const CollectorStore&) = delete;
  CollectorStore& operator=(const CollectorStore&) = delete;

  /// Stores messages in one transaction.
  void Add(const std::string& path, const std::vector<Envelope>& envelopes);
  /// Every stored message in arrival order.
  std::vector<StoredMessage> All() const;
  std::int64_t Count() const;

 private:
  void Exec(const char* sql) const;
  sqlite3* _db = nullptr;
  std::string _file;
  mutable std::mutex _mutex;
};

}  // namespace collector
