// HttpClient: the process's one HTTP client over libcurl (HTTPS with certificate verification always
// on), used by HttpRequest. Depends on libcurl.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "sdk/core/Utils/ZExceptions.h"

namespace Zorvin {

/// HTTP methods of HttpRequest.
enum class HttpMethod { Get, Post, Put, Delete, Patch, Head };
/// "GET", "POST", ...
const char* ToString(HttpMethod method);

/// A request failed: no answer (refused connection, time-out, TLS failure, bad address, answer too
/// large) or an answer that is not a success status. `statusCode` is 0 when there was no answer.
class HttpRequestException : public ZSdkException {
 public:
  HttpRequestException(const std::string& message, long statusCode) : ZSdkException(message), statusCode(statusCode) {}
  const long statusCode;
};

/// The name of an HTTP status code ("NotFound" for 404, "InternalServerError" for 500, ...); the
/// number as text for codes without a name.
std::string HttpStatusName(long statusCode);

/// Settings of the shared client. Set them before the first request (main thread).
struct HttpClientSettings {
  /// Longest time to establish a connection (capped by each request's own time-out).
  std::chrono::milliseconds connectTimeout{10'000};
  /// An extra PEM file of trusted certificate authorities (tests with a throw-away certificate);
  /// the system's authorities stay trusted. Empty: the system's authorities only.
  std::string extraCaFile;
  std::string userAgent = "Tavro-Sdk/1";
};

/// One exchange as sent by HttpRequest.
struct HttpExchange {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::map<std::string, std::string> headers;
  std::optional<std::string> jsonBody;  ///< sent as "application/json; charset=utf-8" when set
  std::chrono::milliseconds timeout{100'000};
  std::size_t maxResponseBytes = 32u << 20;
};

/// The shared client: libcurl set up once for the process, one reusable easy handle per thread (so
/// connections are kept per worker), no signals, certificate and host verification always on, a
/// connect time-out and the request's total time-out always set. Any thread.
class HttpClient {
 public:
  /// The process's client.
  static HttpClient& Shared();
  /// libcurl's global set-up, once per process. Call it on the main thread before starting worker
  /// threads (the scheduler's start does); later calls do nothing.
  static void GlobalInit();

  void SetSettings(HttpClientSettings settings);
  HttpClientSettings Settings() const;

  /// Sends the request and waits for the answer on the calling thread (at most its time-out).
  /// Gives back the status code and body; throws HttpRequestException when no answer came.
  struct Response {
    long statusCode = 0;
    std::string body;
  };
  Response Send(const HttpExchange& exchange);
};

}  // namespace Zorvin
