// HttpRequest: a blocking JSON-over-HTTP action on the process's sender (HttpTransport).
// Depends on ZAction and HttpSender.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/core/Actions/HttpClient.h"
#include "sdk/core/Actions/ZAction.h"

namespace Zorvin {

/// One HTTP request. Set RequestType, URL and optionally JsonBody, Timeout, Headers, Sender, then
/// Invoke() on a worker thread (it blocks up to Timeout). Success (2xx): Result is the body and Done
/// is true. Otherwise Done stays false and Exception() is an HttpRequestException whose message says
/// why: for a non-2xx answer the status name immediately followed by the body ("NotFound..."), else
/// the transport's error (Answer().failure tells its kind). Invoke() never throws. Make with
/// std::make_shared.
class HttpRequest : public StartAction {
 public:
  /// The process's shared libcurl client.
  static Zorvin::HttpClient& Client() { return Zorvin::HttpClient::Shared(); }

  /// Who sends it; unset: HttpTransport::Sender() at the time of Invoke().
  std::shared_ptr<HttpSender> Sender;
  /// Extra request headers (none unless set).
  std::optional<std::map<std::string, std::string>> Headers;
  /// The JSON body; no body is sent when unset or only white space.
  std::optional<std::string> JsonBody;
  HttpMethod RequestType = HttpMethod::Get;
  /// The whole request's time-out (connecting, sending, waiting, reading).
  std::chrono::milliseconds Timeout{100'000};
  std::string URL;
  /// Answers larger than this fail the request (bytes).
  std::size_t MaxResponseBytes = 32u << 20;

  void Invoke() override;
  /// Invoke(), then the Result.
  std::optional<std::string> InvokeAndGet();
  std::exception_ptr Exception() const override;
  bool Done() const override { return isDone.load(std::memory_order_acquire); }
  /// The response body of a successful run (unset otherwise).
  std::optional<std::string> Result() const;
  /// The status code of the last answer (0 when none came).
  long StatusCode() const { return _statusCode.load(); }
  /// The last run's answer as the sender gave it.
  HttpAnswer Answer() const;

  std::atomic<bool> isDone{false};

 private:
  mutable std::mutex _mutex;
  std::exception_ptr _exception;
  std::optional<std::string> _result;
  HttpAnswer _answer;
  std::atomic<long> _statusCode{0};
};

}  // namespace Zorvin
