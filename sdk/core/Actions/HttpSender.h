// HttpSender: the one way the SDK speaks HTTP: Send(exchange) gives an answer. The process's sender
// is passed in through HttpTransport: the libcurl client (HttpClient) in production, the none sender
// when no address is set, a scripted one in tests. Depends on the standard library only.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/Utils/ZExceptions.h"

namespace Zorvin {

/// HTTP methods of an exchange.
enum class HttpMethod { Get, Post, Put, Delete, Patch, Head };
/// "GET", "POST", ...
const char* ToString(HttpMethod method);

/// The name of an HTTP status code ("NotFound" for 404, "InternalServerError" for 500, ...); the
/// number as text for codes without a name.
std::string HttpStatusName(long statusCode);

/// A request failed: no answer (refused connection, time-out, TLS failure, bad address, answer too
/// large) or an answer that is not a success status. `statusCode` is 0 when there was no answer.
class HttpRequestException : public ZSdkException {
 public:
  HttpRequestException(const std::string& message, long statusCode) : ZSdkException(message), statusCode(statusCode) {}
  const long statusCode;
};

/// One request as handed to a sender.
struct HttpExchange {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::map<std::string, std::string> headers;
  std::optional<std::string> jsonBody;  ///< sent as "application/json; charset=utf-8" when set
  std::chrono::milliseconds timeout{100'000};
  std::size_t maxResponseBytes = 32u << 20;
};

/// Why no answer came.
enum class HttpFailure {
  None,             ///< an answer came (its status may still be an error)
  NotSent,          ///< nothing was sent: no address is set (the none sender)
  TimedOut,         ///< the request's time-out (or the connect time-out) ran out
  ConnectionError,  ///< no connection, a refused or broken one, a TLS failure, a bad address
  Cancelled,        ///< the sender was cancelled (shutdown) before or while the request ran
  TooLarge,         ///< the answer was longer than the exchange's maxResponseBytes
};
/// "none", "not sent", "timed out", "connection error", "cancelled", "too large".
const char* ToString(HttpFailure failure);

/// What a sender gives back for one exchange.
struct HttpAnswer {
  /// The answer's status code; 0 when no answer came.
  long statusCode = 0;
  /// The answer's body (empty when none came).
  std::string body;
  HttpFailure failure = HttpFailure::None;
  /// Why no answer came (the transport's own text); empty when one came.
  std::string error;

  /// An answer came (whatever its status).
  bool Answered() const { return failure == HttpFailure::None; }
  /// An answer with a 2xx status came.
  bool Succeeded() const { return Answered() && statusCode >= 200 && statusCode <= 299; }

  static HttpAnswer Status(long statusCode, std::string body = {}) {
    HttpAnswer a;
    a.statusCode = statusCode;
    a.body = std::move(body);
    return a;
  }
  static HttpAnswer Failed(HttpFailure failure, std::string error) {
    HttpAnswer a;
    a.failure = failure;
    a.error = std::move(error);
    return a;
  }
};

/// Sends exchanges. Implementations are safe to call from any thread, several at once.
class HttpSender {
 public:
  virtual ~HttpSender() = default;
  /// Sends the exchange and waits for the answer on the calling thread (at most its time-out).
  /// Never throws: every failure is told in the answer.
  virtual HttpAnswer Send(const HttpExchange& exchange) = 0;
  /// The shutdown hook: sends in flight end soon with HttpFailure::Cancelled, later sends give it
  /// at once without sending anything. Cannot be undone. Any thread.
  virtual void Cancel() = 0;
  /// Whether Cancel() was called.
  virtual bool IsCancelled() const = 0;
};

/// The sender used where no address is set: it sends nothing and answers HttpFailure::NotSent with
/// the reason it was made with, so the caller keeps what it would have sent.
class NoneSender : public HttpSender {
 public:
  explicit NoneSender(std::string reason) : _reason(std::move(reason)) {}
  HttpAnswer Send(const HttpExchange& exchange) override;
  void Cancel() override {}
  bool IsCancelled() const override { return false; }

 private:
  std::string _reason;
};

/// Where the SDK gets its sender. Any thread.
class HttpTransport {
 public:
  /// The sender for requests to a set address: the process's libcurl client unless one was passed in.
  static std::shared_ptr<HttpSender> Sender();
  /// Passes in the sender (tests: a scripted one); nullptr goes back to the libcurl client.
  static void SetSender(std::shared_ptr<HttpSender> sender);
  /// The sender for one request: Sender() when `url` is set, otherwise a NoneSender telling `whyNone`.
  static std::shared_ptr<HttpSender> For(const std::optional<std::string>& url, const std::string& whyNone);
};

}  // namespace Zorvin
