// The shared libcurl client: global set-up once, one easy handle per thread, safe defaults.
#include "sdk/core/Actions/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include <fmt/format.h>

namespace Zorvin {
namespace {
std::once_flag g_globalInit;
std::mutex g_settingsMutex;
HttpClientSettings g_settings;

// One easy handle per thread, reset before every request, so a worker keeps its connections.
struct ThreadHandle {
  CURL* handle = nullptr;
  ~ThreadHandle() {
    if (handle) curl_easy_cleanup(handle);
  }
};
thread_local ThreadHandle t_handle;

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

const char* ToString(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    case HttpMethod::Patch: return "PATCH";
    case HttpMethod::Head: return "HEAD";
  }
  return "GET";
}

std::string HttpStatusName(long code) {
  switch (code) {
    case 100: return "Continue";
    case 101: return "SwitchingProtocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "NonAuthoritativeInformation";
    case 204: return "NoContent";
    case 205: return "ResetContent";
    case 206: return "PartialContent";
    case 300: return "MultipleChoices";
    case 301: return "MovedPermanently";
    case 302: return "Found";
    case 303: return "SeeOther";
    case 304: return "NotModified";
    case 305: return "UseProxy";
    case 307: return "TemporaryRedirect";
    case 308: return "PermanentRedirect";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 402: return "PaymentRequired";
    case 403: return "Forbidden";
    case 404: return "NotFound";
    case 405: return "MethodNotAllowed";
    case 406: return "NotAcceptable";
    case 407: return "ProxyAuthenticationRequired";
    case 408: return "RequestTimeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "LengthRequired";
    case 412: return "PreconditionFailed";
    case 413: return "RequestEntityTooLarge";
    case 414: return "RequestUriTooLong";
    case 415: return "UnsupportedMediaType";
    case 416: return "RequestedRangeNotSatisfiable";
    case 417: return "ExpectationFailed";
    case 421: return "MisdirectedRequest";
    case 422: return "UnprocessableEntity";
    case 423: return "Locked";
    case 424: return "FailedDependency";
    case 426: return "UpgradeRequired";
    case 428: return "PreconditionRequired";
    case 429: return "TooManyRequests";
    case 431: return "RequestHeaderFieldsTooLarge";
    case 451: return "UnavailableForLegalReasons";
    case 500: return "InternalServerError";
    case 501: return "NotImplemented";
    case 502: return "BadGateway";
    case 503: return "ServiceUnavailable";
    case 504: return "GatewayTimeout";
    case 505: return "HttpVersionNotSupported";
    case 506: return "VariantAlsoNegotiates";
    case 507: return "InsufficientStorage";
    case 508: return "LoopDetected";
    case 510: return "NotExtended";
    case 511: return "NetworkAuthenticationRequired";
    default: return std::to_string(code);
  }
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  GlobalInit();
  return client;
}

void HttpClient::GlobalInit() {
  std::call_once(g_globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void HttpClient::SetSettings(HttpClientSettings settings) {
  std::lock_guard lock(g_settingsMutex);
  g_settings = std::move(settings);
}

HttpClientSettings HttpClient::Settings() const {
  std::lock_guard lock(g_settingsMutex);
  return g_settings;
}

HttpClient::Response HttpClient::Send(const HttpExchange& exchange) {
  GlobalInit();
  const HttpClientSettings settings = Settings();
  if (!t_handle.handle) t_handle.handle = curl_easy_init();
  CURL* curl = t_handle.handle;
  if (!curl) throw HttpRequestException("Could not create an HTTP handle", 0);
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

  switch (exchange.method) {
    case HttpMethod::Get: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    case HttpMethod::Post: curl_easy_setopt(curl, CURLOPT_POST, 1L); break;
    case HttpMethod::Head: curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); break;
    default: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, ToString(exchange.method)); break;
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

  CURLcode code = curl_easy_perform(curl);
  // The handle must not keep pointers into this frame.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  if (code != CURLE_OK) {
    if (sink.overflow)
      throw HttpRequestException(fmt::format("The answer of {} {} is larger than {} bytes", ToString(exchange.method),
                                             exchange.url, exchange.maxResponseBytes),
                                 0);
    std::string detail = errorText[0] ? std::string(errorText) : std::string();
    throw HttpRequestException(fmt::format("{}{}{} ({} {})", curl_easy_strerror(code), detail.empty() ? "" : ": ",
                                           detail, ToString(exchange.method), exchange.url),
                               0);
  }
  Response response;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
  response.body = std::move(sink.body);
  return response;
}

}  // namespace Zorvin
