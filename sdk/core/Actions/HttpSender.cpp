// The exchange's names, the none sender and the process's sender choice.
#include "sdk/core/Actions/HttpSender.h"

#include <mutex>

#include "sdk/core/Actions/HttpClient.h"

namespace Zorvin {
namespace {
// Held only while the pointer is read or replaced, never during a Send, so a slow request does not
// hold up SetSender.
std::mutex g_senderMutex;
std::shared_ptr<HttpSender> g_sender;  // guarded by g_senderMutex; null: the libcurl client
}  // namespace

// Each result is a string literal, so the pointer stays valid for the life of the process and must
// not be freed.
const char* ToString(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Delete:
      return "DELETE";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Head:
      return "HEAD";
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, compilers
  // can warn when a new method is added without a name.
  return "GET";
}

// The names contain no spaces. HttpRequest puts them directly in front of the response body in its
// exception message, so changing a name changes text that callers may see.
std::string HttpStatusName(long code) {
  switch (code) {
    case 100:
      return "Continue";
    case 101:
      return "SwitchingProtocols";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "NonAuthoritativeInformation";
    case 204:
      return "NoContent";
    case 205:
      return "ResetContent";
    case 206:
      return "PartialContent";
    case 300:
      return "MultipleChoices";
    case 301:
      return "MovedPermanently";
    case 302:
      return "Found";
    case 303:
      return "SeeOther";
    case 304:
      return "NotModified";
    case 305:
      return "UseProxy";
    case 307:
      return "TemporaryRedirect";
    case 308:
      return "PermanentRedirect";
    case 400:
      return "BadRequest";
    case 401:
      return "Unauthorized";
    case 402:
      return "PaymentRequired";
    case 403:
      return "Forbidden";
    case 404:
      return "NotFound";
    case 405:
      return "MethodNotAllowed";
    case 406:
      return "NotAcceptable";
    case 407:
      return "ProxyAuthenticationRequired";
    case 408:
      return "RequestTimeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "LengthRequired";
    case 412:
      return "PreconditionFailed";
    case 413:
      return "RequestEntityTooLarge";
    case 414:
      return "RequestUriTooLong";
    case 415:
      return "UnsupportedMediaType";
    case 416:
      return "RequestedRangeNotSatisfiable";
    case 417:
      return "ExpectationFailed";
    case 421:
      return "MisdirectedRequest";
    case 422:
      return "UnprocessableEntity";
    case 423:
      return "Locked";
    case 424:
      return "FailedDependency";
    case 426:
      return "UpgradeRequired";
    case 428:
      return "PreconditionRequired";
    case 429:
      return "TooManyRequests";
    case 431:
      return "RequestHeaderFieldsTooLarge";
    case 451:
      return "UnavailableForLegalReasons";
    case 500:
      return "InternalServerError";
    case 501:
      return "NotImplemented";
    case 502:
      return "BadGateway";
    case 503:
      return "ServiceUnavailable";
    case 504:
      return "GatewayTimeout";
    case 505:
      return "HttpVersionNotSupported";
    case 506:
      return "VariantAlsoNegotiates";
    case 507:
      return "InsufficientStorage";
    case 508:
      return "LoopDetected";
    case 510:
      return "NotExtended";
    case 511:
      return "NetworkAuthenticationRequired";
    default:
      // Codes not listed above come back as digits: 418 gives "418", and 0 gives "0".
      return std::to_string(code);
  }
}

const char* ToString(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None:
      return "none";
    case HttpFailure::NotSent:
      return "not sent";
    case HttpFailure::TimedOut:
      return "timed out";
    case HttpFailure::ConnectionError:
      return "connection error";
    case HttpFailure::Cancelled:
      return "cancelled";
    case HttpFailure::TooLarge:
      return "too large";
  }
  // As with the methods, this only serves values outside the enumeration; each declared failure
  // returns from its own case.
  return "none";
}

// The exchange is ignored. The answer keeps status code 0 and an empty body, and Answered() is
// false, so HttpRequest turns the reason into an HttpRequestException with status code 0.
HttpAnswer NoneSender::Send(const HttpExchange&) { return HttpAnswer::Failed(HttpFailure::NotSent, _reason); }

// Gives back a shared reference, not a borrowed pointer, so a caller can go on using its sender
// after another thread has swapped it.
std::shared_ptr<HttpSender> HttpTransport::Sender() {
  {
    // The inner scope releases the mutex before the libcurl client is fetched, so that call never
    // runs under g_senderMutex.
    std::lock_guard lock(g_senderMutex);
    if (g_sender) return g_sender;
  }
  return HttpClient::SharedPointer();
}

void HttpTransport::SetSender(std::shared_ptr<HttpSender> sender) {
  std::lock_guard lock(g_senderMutex);
  // Requests that already took the former sender finish with it through their own references. If
  // this was its last reference, it is destroyed here with the mutex held, so a sender's
  // destructor must not call back into Sender() or SetSender().
  g_sender = std::move(sender);
}

// Only the presence of the address decides; its text is not looked at or passed on. The caller
// still has to put the address into the exchange.
std::shared_ptr<HttpSender> HttpTransport::For(const std::optional<std::string>& url, const std::string& whyNone) {
  if (url) return Sender();
  // Each call makes a fresh NoneSender with its own copy of the reason, so callers with different
  // reasons do not affect each other.
  return std::make_shared<NoneSender>(whyNone);
}

}  // namespace Zorvin
