// HttpClient: the process's HTTP client over libcurl (HTTPS with certificate verification always
// on), the SDK's production HttpSender. Depends on libcurl.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "sdk/core/Actions/HttpSender.h"

namespace Zorvin {

/// Settings of the shared client. Set them before the first request (main thread).
struct HttpClientSettings {
  /// Longest time to establish a connection (capped by each request's own time-out).
  std::chrono::milliseconds connectTimeout{10'000};
  /// An extra PEM file of trusted certificate authorities (tests with a throw-away certificate);
  /// the system's authorities stay trusted. Empty: the system's authorities only.
  std::string extraCaFile;
  std::string userAgent = "Tavro-Sdk/1";
};

/// The production sender: libcurl set up once for the process, one reusable easy handle per thread
/// (so connections are kept per worker), no signals, certificate and host verification always on, a
/// connect time-out and the request's total time-out always set. Settings are shared by every
/// client; the cancel state is the client's own. Any thread.
class HttpClient : public HttpSender {
 public:
  /// The process's client (never destroyed).
  static HttpClient& Shared();
  /// The same client as a shared pointer (what HttpTransport hands out).
  static std::shared_ptr<HttpClient> SharedPointer();
  /// libcurl's global set-up, once per process. Call it on the main thread before starting worker
  /// threads (the scheduler's start does); later calls do nothing.
  static void GlobalInit();
  /// libcurl's global clean-up, at the very end of the SDK's shutdown: call it on the main thread
  /// after every thread that may send has been joined. Later sends are refused (Cancelled); a
  /// second call does nothing, and so does a call when GlobalInit never ran.
  static void GlobalCleanup();

  void SetSettings(HttpClientSettings settings);
  HttpClientSettings Settings() const;

  /// Sends the request and waits for the answer on the calling thread (at most its time-out).
  HttpAnswer Send(const HttpExchange& exchange) override;
  /// Transfers in flight stop at their next progress check (well under a second) with
  /// HttpFailure::Cancelled; later sends are refused at once.
  void Cancel() override { _cancelled.store(true); }
  bool IsCancelled() const override { return _cancelled.load(); }

 private:
  HttpAnswer Perform(const HttpExchange& exchange);
  std::atomic<bool> _cancelled{false};
};

}  // namespace Zorvin
