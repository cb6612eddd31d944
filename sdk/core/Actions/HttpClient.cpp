// The libcurl sender: global set-up once, one easy handle per thread, safe defaults, failures sorted
// into their kinds.
#include "sdk/core/Actions/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include <fmt/format.h>

namespace Zorvin {
namespace {
std::once_flag g_globalInit;
std::atomic<bool> g_initialised{false};
std::atomic<bool> g_cleanedUp{false};
std::mutex g_settingsMutex;
HttpClientSettings g_settings;

// One easy handle per thread, reset before every request, and the thread's multi handle that runs
// it (and keeps its connections), so a worker keeps its connections.
struct ThreadHandle {
  CURL* handle = nullptr;
  CURLM* multi = nullptr;
  void Release() {
    if (multi) curl_multi_cleanup(multi);
    if (handle) curl_easy_cleanup(handle);
    multi = nullptr;
    handle = nullptr;
  }
  ~ThreadHandle() { Release(); }
};
thread_local ThreadHandle t_handle;

// How often a transfer in flight looks at the cancel state while it waits for the network.
constexpr int kCancelCheckMs = 50;

// Runs the transfer on the thread's multi handle, waking at least every kCancelCheckMs so a cancel
// ends it at once, also in phases where libcurl calls no progress callback (a TLS handshake the
// server never answers).
CURLcode Transfer(CURL* curl, const std::atomic<bool>& cancelled) {
  if (!t_handle.multi) t_handle.multi = curl_multi_init();
  CURLM* multi = t_handle.multi;
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    bool done = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
        result = message->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    if (cancelled.load()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr);
  }
  curl_multi_remove_handle(multi, curl);
  return result;
}

struct Sink {
  std::string body;
  std::size_t limit = 0;
  bool overflow = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  std::size_t bytes = size * count;
  if (sink->body.size() + bytes > sink->limit) {
    sink->overflow = true;
    return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
  }
  sink->body.append(data, bytes);
  return bytes;
}

int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() {
    if (list) curl_slist_free_all(list);
  }
  void Add(const std::string& line) {
    curl_slist* next = curl_slist_append(list, line.c_str());
    if (!next) throw HttpRequestException("Out of memory while building request headers", 0);
    list = next;
  }
};
}  // namespace

std::shared_ptr<HttpClient> HttpClient::SharedPointer() {
  // Never destroyed: workers may still send while statics go at exit.
  static auto* client = new std::shared_ptr<HttpClient>(std::make_shared<HttpClient>());
  GlobalInit();
  return *client;
}

HttpClient& HttpClient::Shared() { return *SharedPointer(); }

void HttpClient::GlobalInit() {
  std::call_once(g_globalInit, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    g_initialised.store(true);
  });
}

void HttpClient::GlobalCleanup() {
  if (!g_initialised.load() || g_cleanedUp.exchange(true)) return;
  // The calling thread's handle goes first: no handle may outlive the global state.
  t_handle.Release();
  curl_global_cleanup();
}

void HttpClient::SetSettings(HttpClientSettings settings) {
  std::lock_guard lock(g_settingsMutex);
  g_settings = std::move(settings);
}

HttpClientSettings HttpClient::Settings() const {
  std::lock_guard lock(g_settingsMutex);
  return g_settings;
}

HttpAnswer HttpClient::Send(const HttpExchange& exchange) {
  if (IsCancelled() || g_cleanedUp.load())
    return HttpAnswer::Failed(HttpFailure::Cancelled,
                              fmt::format("Sending was cancelled ({} {})", ToString(exchange.method), exchange.url));
  try {
    return Perform(exchange);
  } catch (const std::exception& e) {
    return HttpAnswer::Failed(HttpFailure::ConnectionError, e.what());
  }
}

HttpAnswer HttpClient::Perform(const HttpExchange& exchange) {
  GlobalInit();
  const HttpClientSettings settings = Settings();
  if (!t_handle.handle) t_handle.handle = curl_easy_init();
  CURL* curl = t_handle.handle;
  if (!curl) return HttpAnswer::Failed(HttpFailure::ConnectionError, "Could not create an HTTP handle");
  curl_easy_reset(curl);

  char errorText[CURL_ERROR_SIZE] = {0};
  Sink sink;
  sink.limit = exchange.maxResponseBytes;
  HeaderList headers;
  const long timeoutMs = static_cast<long>(std::max<long long>(1, exchange.timeout.count()));
  const long connectMs = static_cast<long>(std::min<long long>(timeoutMs, settings.connectTimeout.count()));

  curl_easy_setopt(curl, CURLOPT_URL, exchange.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.extraCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.extraCaFile.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // Only to notice Cancel() while a transfer runs; it changes nothing on the wire.
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &_cancelled);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  switch (exchange.method) {
    case HttpMethod::Get:
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Post:
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      break;
    case HttpMethod::Head:
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
      break;
    default:
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, ToString(exchange.method));
      break;
  }
  if (exchange.jsonBody) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, exchange.jsonBody->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.jsonBody->size()));
    headers.Add("Content-Type: application/json; charset=utf-8");
  } else if (exchange.method == HttpMethod::Post) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    // No body, so no content type (libcurl would announce a form otherwise).
    headers.Add("Content-Type:");
  }
  // Large bodies would otherwise wait for a "100 Continue" that many servers never send.
  headers.Add("Expect:");
  for (const auto& [name, value] : exchange.headers) headers.Add(name + ": " + value);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

  CURLcode code = Transfer(curl, _cancelled);
  // The handle must not keep pointers into this frame.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  if (code != CURLE_OK) {
    if (sink.overflow)
      return HttpAnswer::Failed(HttpFailure::TooLarge,
                                fmt::format("The answer of {} {} is larger than {} bytes", ToString(exchange.method),
                                            exchange.url, exchange.maxResponseBytes));
    std::string detail = errorText[0] ? std::string(errorText) : std::string();
    std::string text = fmt::format("{}{}{} ({} {})", curl_easy_strerror(code), detail.empty() ? "" : ": ", detail,
                                   ToString(exchange.method), exchange.url);
    HttpFailure kind = HttpFailure::ConnectionError;
    if (code == CURLE_OPERATION_TIMEDOUT) kind = HttpFailure::TimedOut;
    if (code == CURLE_ABORTED_BY_CALLBACK && IsCancelled()) kind = HttpFailure::Cancelled;
    return HttpAnswer::Failed(kind, std::move(text));
  }
  HttpAnswer answer;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.statusCode);
  answer.body = std::move(sink.body);
  return answer;
}

}  // namespace Zorvin
