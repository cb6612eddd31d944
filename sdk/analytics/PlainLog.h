// PlainLog: base of the analytics message classes: creation time, event name, the field map, the
// stored form used for unsent messages, and Send().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/analytics/IDataLog.h"

namespace Zorvin {

/// A message with a creation time. Always held by std::shared_ptr (make with std::make_shared): Send()
/// hands a shared reference to the send service.
class PlainLog : public IDataLog, public std::enable_shared_from_this<PlainLog> {
 public:
  /// Sets clientCreateDate to the SDK clock's current time.
  PlainLog();

  /// Creation time, milliseconds since 1970-01-01 UTC (never a map entry; part of the stored form).
  std::int64_t clientCreateDate = 0;

  std::int64_t CreatedTime() const override { return clientCreateDate; }
  /// The class's simple name unless a kind overrides it (every predefined kind does).
  std::string Event() const override;
  /// The kind's fields, its own first and then each base class's, under their keys.
  Json ToDictionary() const override;
  /// Enqueues the message in LogSendService. Any thread; the message must not change afterwards.
  virtual void Send();

  /// The stored form: every public field under its field name (clientCreateDate included).
  Json ToStored() const;
  /// Sets every field present in a stored form; throws JsonReadException naming a field of the
  /// wrong type (the message is then unusable).
  void FromStored(const Json& stored);

 protected:
  /// Adds the fields' map entries: a kind adds its own and then calls its base class's.
  virtual void AppendFields(Json& map) const { (void)map; }
  /// Writes the fields under their field names: a kind writes its own, then calls its base's.
  virtual void WriteStored(Json& stored) const;
  /// Reads the fields present in a stored form: a kind reads its own, then calls its base's.
  virtual void ReadStored(const Json& stored);
};

/// A message kind whose fields are listed once, in map order, by `static void Kind::Fields(Self& self,
/// Visit&& visit)` calling `visit(LogField{...}, self.member)` per field: the map, the stored form and
/// its reading all come from that list, the kind's own fields first and then its base's.
template <class Kind, class Base>
class LogKind : public Base {
 protected:
  void AppendFields(Json& map) const override {
    Kind::Fields(static_cast<const Kind&>(*this), FieldMapWriter{map});
    Base::AppendFields(map);
  }
  void WriteStored(Json& stored) const override {
    Kind::Fields(static_cast<const Kind&>(*this), FieldStoredWriter{stored});
    Base::WriteStored(stored);
  }
  void ReadStored(const Json& stored) override {
    Kind::Fields(static_cast<Kind&>(*this), FieldStoredReader{stored});
    Base::ReadStored(stored);
  }
};

/// The stored form of a message held as IDataLog: "$type" first, then its fields.
template <class BasicJson>
void to_json(BasicJson& j, const PlainLog& log) {
  j = log.ToStored();
}
template <class BasicJson>
void from_json(const BasicJson& j, PlainLog& log) {
  log.FromStored(j);
}

}  // namespace Zorvin
