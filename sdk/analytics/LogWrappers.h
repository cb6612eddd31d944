// The wire forms of analytics: the single-message envelope (DataWrapper), the batch (BatchWrapper of
// a MessageBatch), the batch answer (BatchProcessResponse) and the posts themselves.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/IDataLog.h"

namespace Zorvin {

/// Time-out of every analytics post unless a caller sets another.
inline constexpr std::chrono::milliseconds kLogRequestTimeout{60'000};

/// A body to post and its answer check.
class LogWrapper {
 public:
  virtual ~LogWrapper() = default;
  /// The text sent (the message map's JSON for a single message, the list of envelopes for a batch).
  std::string data;
  /// Time-out of the post.
  std::chrono::milliseconds timeout = kLogRequestTimeout;
  /// Where the post goes, or none when no analytics address is set (the post then goes to the none
  /// sender); throws EndpointError when the address is refused.
  virtual std::optional<std::string> URL() const = 0;
  /// The single path: unless the remote switch is on (then a warning and nothing is sent), posts the
  /// wrapper's JSON to URL() through HttpTransport and checks the answer. Throws when the post fails
  /// (EndpointError when no address is set and nothing was sent) or the answer is empty. Worker
  /// threads (it blocks up to `timeout`).
  virtual void Send();
  /// Checks an answer (control characters already removed).
  virtual void ValidateResponse(const std::string& response) = 0;
  /// The JSON text posted by Send().
  virtual std::string ToJsonText() const = 0;

 protected:
  /// Posts `body` to `url` (none: the none sender) and gives back the answer without control
  /// characters; throws the request's failure, EndpointError when nothing was sent for want of an
  /// address, or ZSdkException for an empty answer.
  std::string Post(const std::optional<std::string>& url, const std::string& body) const;
};

/// The envelope of one message: {"data", "clientSendTime", "event", "packageName", "platform"}.
class DataWrapper : public LogWrapper {
 public:
  /// Wraps a message under its own event name (builds its map now).
  explicit DataWrapper(const IDataLog& message);
  DataWrapper(const IDataLog& message, std::string event);
  DataWrapper(std::string data, std::int64_t clientSendTime, std::string event);

  /// The message's CreatedTime, milliseconds since 1970 UTC.
  std::int64_t clientSendTime = 0;
  std::string event;
  std::string packageName;
  std::string platform;

  std::optional<std::string> URL() const override;
  /// Logs success for "Request processed successfully." (with or without a final line break),
  /// otherwise writes the failure to the error log.
  void ValidateResponse(const std::string& response) override;
  std::string ToJsonText() const override;
  Json ToJsonValue() const;
};

/// A batch body: a JSON array of strings, each the JSON text of one DataWrapper.
class BatchWrapper : public LogWrapper {
 public:
  explicit BatchWrapper(const std::vector<DataWrapper>& wrappers);
  std::optional<std::string> URL() const override;
  /// The batch path: posts `data` (the remote switch is not consulted), then checks the answer.
  void Send() override;
  /// Reads the answer as BatchProcessResponse and logs every per-message error; throws ZSdkException
  /// when it is not a JSON object with an "errors" array.
  void ValidateResponse(const std::string& response) override;
  std::string ToJsonText() const override { return data; }
};

/// One rejected message of a batch answer.
struct MessageProcessErrorInfo {
  std::string exception;
  std::string data;
};

/// The batch answer.
struct BatchProcessResponse {
  std::vector<MessageProcessErrorInfo> errors;
  /// Reads {"errors": [{"exception", "data"}...]}; throws ZSdkException naming what is wrong.
  static BatchProcessResponse Parse(const std::string& text);
};

/// The messages of one flush.
class MessageBatch {
 public:
  explicit MessageBatch(std::vector<std::shared_ptr<IDataLog>> messages) : messages(std::move(messages)) {}
  std::vector<std::shared_ptr<IDataLog>> messages;
  /// Wraps every message (building its map now). A message whose map cannot be built is left out
  /// with an error line.
  BatchWrapper Wrap() const;
  /// Wrap().Send().
  void Send() const;
  /// Time-out of the post.
  std::chrono::milliseconds timeout = kLogRequestTimeout;
};

/// Removes control characters (below U+0020, and U+007F) from a text.
std::string StripControlCharacters(const std::string& text);

}  // namespace Zorvin
