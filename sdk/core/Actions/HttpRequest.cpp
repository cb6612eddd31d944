// HttpRequest's run: build the exchange, send it, keep the body or the failure.
#include "sdk/core/Actions/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace Zorvin {
namespace {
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
    auto response = Client().Send(exchange);
    _statusCode.store(response.statusCode);
    if (response.statusCode < 200 || response.statusCode > 299) {
      std::lock_guard lock(_mutex);
      _exception = std::make_exception_ptr(
          HttpRequestException(HttpStatusName(response.statusCode) + response.body, response.statusCode));
      return;
    }
    {
      std::lock_guard lock(_mutex);
      _result = std::move(response.body);
      _exception = nullptr;
    }
    isDone.store(true, std::memory_order_release);
  } catch (...) {
    std::lock_guard lock(_mutex);
    _exception = std::current_exception();
  }
}

std::optional<std::string> HttpRequest::InvokeAndGet() {
  Invoke();
  return Result();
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
