// HttpRequest's run: build the exchange, hand it to the sender, keep the body or the failure.
#include "sdk/core/Actions/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace Zorvin {
namespace {
// An empty text counts as blank, since all_of is true for an empty range. Taking each char as
// unsigned char matters because isspace is undefined for negative values other than EOF.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void HttpRequest::Invoke() {
  try {
    HttpExchange exchange;
    exchange.method = RequestType;
    exchange.url = URL;
    if (JsonBody && !IsBlank(*JsonBody)) exchange.jsonBody = *JsonBody;
    if (Headers) exchange.headers = *Headers;
    exchange.timeout = Timeout;
    exchange.maxResponseBytes = MaxResponseBytes;
    // The local reference keeps this sender alive through the blocking Send, even if SetSender
    // replaces the process's sender meanwhile.
    const std::shared_ptr<HttpSender> sender = Sender ? Sender : HttpTransport::Sender();
    HttpAnswer answer = sender->Send(exchange);
    _statusCode.store(answer.statusCode);
    if (!answer.Answered()) {
      std::lock_guard lock(_mutex);
      _exception = std::make_exception_ptr(HttpRequestException(answer.error, 0));
      _answer = std::move(answer);
      return;
    }
    if (!answer.Succeeded()) {
      std::lock_guard lock(_mutex);
      // The name and body are joined without a separator: status 404 with body "gone" gives the
      // message "NotFoundgone".
      _exception = std::make_exception_ptr(
          HttpRequestException(HttpStatusName(answer.statusCode) + answer.body, answer.statusCode));
      _answer = std::move(answer);
      return;
    }
    {
      std::lock_guard lock(_mutex);
      // Copied, not moved, because _answer takes over the same body two lines below and both
      // Result() and Answer() must return it.
      _result = answer.body;
      _exception = nullptr;
      _answer = std::move(answer);
    }
    // Set last, with release order: a thread that sees Done() return true through its acquire load
    // then finds the result already stored.
    isDone.store(true, std::memory_order_release);
  } catch (...) {
    // Reached by whatever the steps above throw, so the failure ends up in Exception() instead of
    // escaping into the worker.
    std::lock_guard lock(_mutex);
    _exception = std::current_exception();
  }
}

std::optional<std::string> HttpRequest::InvokeAndGet() {
  Invoke();
  return Result();
}

HttpAnswer HttpRequest::Answer() const {
  std::lock_guard lock(_mutex);
  return _answer;
}

std::exception_ptr HttpRequest::Exception() const {
  std::lock_guard lock(_mutex);
  return _exception;
}

std::optional<std::string> HttpRequest::Result() const {
  std::lock_guard lock(_mutex);
  return _result;
}

}  // namespace Zorvin
