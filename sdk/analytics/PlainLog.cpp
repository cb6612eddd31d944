// PlainLog: creation time, map building and the stored form.
#include "sdk/analytics/PlainLog.h"

#include "sdk/analytics/LogSendService.h"
#include "sdk/core/Utils/TypeName.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {

// Turns a message into its field map or stored form by passing a fresh JSON object through virtual
// hooks that each kind extends before calling its base.
PlainLog::PlainLog() : clientCreateDate(ZTime::CurrentTimeMillis()) {}

std::string PlainLog::Event() const { return ShortTypeName(typeid(*this)); }

Json PlainLog::ToDictionary() const {
  Json map = Json::object();
  AppendFields(map);
  return map;
}

// The message must already be owned by a shared_ptr, otherwise shared_from_this() throws
// std::bad_weak_ptr.
void PlainLog::Send() { LogSendService::Instance().Enqueue(shared_from_this()); }

Json PlainLog::ToStored() const {
  Json stored = Json::object();
  WriteStored(stored);
  return stored;
}

void PlainLog::FromStored(const Json& stored) {
  if (!stored.is_object()) throw JsonReadException("a stored message must be a JSON object, found " + stored.dump());
  ReadStored(stored);
}

void PlainLog::WriteStored(Json& stored) const { stored["clientCreateDate"] = clientCreateDate; }

// Replaces the time set by the constructor, so a restored message keeps its original creation
// time.
void PlainLog::ReadStored(const Json& stored) { ReadStoredField(stored, "clientCreateDate", clientCreateDate); }

}  // namespace Zorvin
