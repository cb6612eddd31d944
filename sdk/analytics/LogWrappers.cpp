// The analytics envelopes, posts and answer checks.
#include "sdk/analytics/LogWrappers.h"

#include "engine/core/Debug.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/core/Actions/HttpRequest.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

// Posts analytics messages and judges the answers. A single message becomes an envelope whose
// Send() passes the remote switch, posts the whole envelope as JSON and checks a plain-text
// answer. A MessageBatch turns each message into such an envelope, packs their JSON texts into one
// array and posts that array to the batch address, where the answer is a JSON list of rejected
// messages. Both paths share Post(), which throws when nothing usable comes back, so
// ValidateResponse() runs only after a non-empty answer.
std::string StripControlCharacters(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // The unsigned type matters: UTF-8 bytes from 0x80 up would be negative in a signed char and
  // fail the 0x20 test. Tabs and line breaks are dropped too, so "ok\r\n" becomes "ok".
  for (unsigned char c : text)
    if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
  return out;
}

std::string LogWrapper::Post(const std::optional<std::string>& url, const std::string& body) const {
  auto request = std::make_shared<HttpRequest>();
  // With no address the none sender is chosen and URL below becomes an empty string, so the lack
  // of an address shows up in the request's answer instead of here.
  request->Sender = HttpTransport::For(url, ZAnalyticsEndpoint::NotSetMessage());
  request->RequestType = HttpMethod::Post;
  request->URL = url.value_or(std::string());
  request->JsonBody = body;
  request->Timeout = timeout;
  request->Invoke();
  std::optional<std::string> answer = request->Result();
  if (!answer || answer->empty()) {
    // The order of these checks decides which error the caller sees: first a post that was never
    // sent, then the request's own exception, and only then the plain empty answer.
    if (const HttpAnswer sent = request->Answer(); sent.failure == HttpFailure::NotSent)
      throw EndpointError(sent.error);
    if (auto failure = request->Exception()) std::rethrow_exception(failure);
    throw ZSdkException("The analytics endpoint " + request->URL + " gave an empty answer");
  }
  return StripControlCharacters(*answer);
}

void LogWrapper::Send() {
  if (AnalyticConfigs::Instance()->zCoreAnalyticShouldNotSendLogToServer) {
    AnalyticLogger::Instance().Warning("Server disable log of this game");
    return;
  }
  // Posts the full envelope, not just `data`, which is only one of its fields.
  ValidateResponse(Post(URL(), ToJsonText()));
}

// ---- DataWrapper

DataWrapper::DataWrapper(const IDataLog& message) : DataWrapper(message, message.Event()) {}

DataWrapper::DataWrapper(const IDataLog& message, std::string event_)
    : DataWrapper(message.ToDictionary().dump(), message.CreatedTime(), std::move(event_)) {}

DataWrapper::DataWrapper(std::string data_, std::int64_t clientSendTime_, std::string event_)
    : clientSendTime(clientSendTime_), event(std::move(event_)) {
  // Assigned in the body because `data` belongs to the base class and cannot stand in this
  // constructor's initialiser list.
  data = std::move(data_);
  packageName = ZDeviceInfoRepo::PackageName();
  platform = ZDeviceInfoRepo::Platform();
}

std::optional<std::string> DataWrapper::URL() const { return ZAnalyticsEndpoint::SingleUrlIfSet(); }

Json DataWrapper::ToJsonValue() const {
  Json j = Json::object();
  // `data` is already JSON text, so it is escaped as a string here: a map {"a":1} travels as
  // "{\"a\":1}" and the receiver must parse it a second time.
  j["data"] = data;
  j["clientSendTime"] = clientSendTime;
  j["event"] = event;
  j["packageName"] = packageName;
  j["platform"] = platform;
  return j;
}

std::string DataWrapper::ToJsonText() const { return ToJsonValue().dump(); }

void DataWrapper::ValidateResponse(const std::string& response) {
  // Post() has already removed line breaks, so the form ending in one matters only to a caller
  // that passes an answer in directly.
  if (response == "Request processed successfully." || response == "Request processed successfully.\n") {
    AnalyticLogger::Instance().Info(event + " has been sent successfully");
  } else {
    eng::Debug::LogError(event + " has been sent failed with the response of: " + response);
  }
}

// ---- BatchWrapper

BatchWrapper::BatchWrapper(const std::vector<DataWrapper>& wrappers) {
  Json list = Json::array();
  // Pushes the text of each envelope, not its object, so the array holds strings. No wrappers
  // gives "[]".
  for (const auto& w : wrappers) list.push_back(w.ToJsonText());
  data = list.dump();
}

std::optional<std::string> BatchWrapper::URL() const { return ZAnalyticsEndpoint::BatchUrlIfSet(); }

void BatchWrapper::Send() { ValidateResponse(Post(URL(), data)); }

void BatchWrapper::ValidateResponse(const std::string& response) {
  for (const auto& error : BatchProcessResponse::Parse(response).errors)
    eng::Debug::LogError(error.data + " has been sent failed with the response of: " + error.exception);
}

BatchProcessResponse BatchProcessResponse::Parse(const std::string& text) {
  Json answer;
  try {
    answer = ParseOutsideJson(text);
  } catch (const std::exception& e) {
    throw ZSdkException("The batch answer is not JSON (" + std::string(e.what()) + "): " + text.substr(0, 200));
  }
  // Must come before the lookup of "errors", which needs an object. The quoted answer is cut to
  // 200 bytes to keep the error short.
  if (!answer.is_object()) throw ZSdkException("The batch answer must be a JSON object, found: " + text.substr(0, 200));
  auto errors = answer.find("errors");
  if (errors == answer.end() || !errors->is_array())
    throw ZSdkException("The batch answer has no \"errors\" array: " + text.substr(0, 200));
  BatchProcessResponse out;
  for (const auto& entry : *errors) {
    MessageProcessErrorInfo info;
    if (entry.is_object()) {
      // A missing field stays empty and a non-string one is kept as its JSON text, so 42 reads as
      // "42".
      if (auto e = entry.find("exception"); e != entry.end())
        info.exception = e->is_string() ? e->get<std::string>() : e->dump();
      if (auto d = entry.find("data"); d != entry.end()) info.data = d->is_string() ? d->get<std::string>() : d->dump();
    } else {
      // A malformed entry is still recorded, so ValidateResponse() logs it and the entries after
      // it are read as well.
      info.exception = "an entry that is not an object: " + entry.dump();
    }
    out.errors.push_back(std::move(info));
  }
  return out;
}

// ---- MessageBatch

BatchWrapper MessageBatch::Wrap() const {
  std::vector<DataWrapper> wrappers;
  wrappers.reserve(messages.size());
  for (const auto& message : messages) {
    try {
      wrappers.emplace_back(*message);
    } catch (const std::exception& e) {
      // One message that cannot be built must not hold back the whole queue for ever.
      AnalyticLogger::Instance().Error("The message " + message->Event() +
                                       " could not be built and is dropped: " + e.what());
    }
  }
  BatchWrapper batch(wrappers);
  // Without this copy the post would use the default time-out and ignore the one set on the
  // MessageBatch.
  batch.timeout = timeout;
  return batch;
}

void MessageBatch::Send() const { Wrap().Send(); }

}  // namespace Zorvin
