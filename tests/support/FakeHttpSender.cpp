// The scripted sender.
#include "tests/support/FakeHttpSender.h"

namespace Testing {

using Zorvin::HttpAnswer;
using Zorvin::HttpFailure;

HttpAnswer FakeHttpSender::Answer(long status, std::string body) { return HttpAnswer::Status(status, std::move(body)); }
HttpAnswer FakeHttpSender::TimeOut() {
  return HttpAnswer::Failed(HttpFailure::TimedOut, "Timeout was reached (scripted)");
}
HttpAnswer FakeHttpSender::Refused() {
  return HttpAnswer::Failed(HttpFailure::ConnectionError, "Couldn't connect to server (scripted)");
}

// Answers are used first in, first out, one for each exchange that gets past the hold.
void FakeHttpSender::Then(HttpAnswer answer) {
  std::lock_guard lock(_mutex);
  _script.push_back(std::move(answer));
}

// The fallback is copied out when the script is empty and is never used up.
void FakeHttpSender::SetFallback(HttpAnswer answer) {
  std::lock_guard lock(_mutex);
  _fallback = std::move(answer);
}

void FakeHttpSender::Hold() {
  std::lock_guard lock(_mutex);
  _held = true;
}

// The lock is dropped before notifying, so a woken sender can take the mutex at once.
void FakeHttpSender::Release() {
  {
    std::lock_guard lock(_mutex);
    _held = false;
  }
  _changed.notify_all();
}

// Returns false when the limit passes first. Call Hold beforehand: an exchange that is not held
// may enter and leave Send between two looks at the count.
bool FakeHttpSender::WaitInFlight(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(_mutex);
  return _changed.wait_for(lock, limit, [&] { return _inFlight >= count; });
}

HttpAnswer FakeHttpSender::Send(const Zorvin::HttpExchange& exchange) {
  std::unique_lock lock(_mutex);
  // A cancelled sender sends nothing more.
  if (_cancelled) return HttpAnswer::Failed(HttpFailure::Cancelled, "Sending was cancelled (scripted)");
  // Recorded before the wait, so a test can inspect an exchange that is still held.
  _sent.push_back(exchange);
  ++_inFlight;
  _changed.notify_all();
  // Waiting gives up the mutex, so Release, Cancel and other sends can go on meanwhile.
  _changed.wait(lock, [&] { return !_held || _cancelled; });
  --_inFlight;
  // An exchange cancelled while held stays in the sent list but takes no answer from the script.
  if (_cancelled) return HttpAnswer::Failed(HttpFailure::Cancelled, "Sending was cancelled (scripted)");
  if (_script.empty()) return _fallback;
  HttpAnswer answer = std::move(_script.front());
  _script.pop_front();
  return answer;
}

// Wakes held exchanges too, so a sender that is never released can still be stopped. Nothing here
// clears the flag again.
void FakeHttpSender::Cancel() {
  {
    std::lock_guard lock(_mutex);
    _cancelled = true;
  }
  _changed.notify_all();
}

bool FakeHttpSender::IsCancelled() const {
  std::lock_guard lock(_mutex);
  return _cancelled;
}

std::vector<Zorvin::HttpExchange> FakeHttpSender::Sent() const {
  std::lock_guard lock(_mutex);
  // A copy made under the lock, so the caller can read it while other threads send.
  return _sent;
}

std::size_t FakeHttpSender::SentCount() const {
  std::lock_guard lock(_mutex);
  return _sent.size();
}

FakeTransport::FakeTransport() { Zorvin::HttpTransport::SetSender(sender); }
// The destructor's body runs before members are destroyed, so the transport lets go of the sender
// first.
FakeTransport::~FakeTransport() { Zorvin::HttpTransport::SetSender(nullptr); }

}  // namespace Testing
