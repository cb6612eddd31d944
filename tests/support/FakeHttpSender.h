// The tests' HTTP sender: scripted answers, time-outs and error statuses without a network, every
// exchange recorded, and sends that can be held in flight until released or cancelled.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/Actions/HttpSender.h"

namespace Testing {

/// A scripted sender. Each Send records the exchange and gives the next scripted answer, or the
/// fallback (200 with an empty body unless changed) when none is left. Any thread.
class FakeHttpSender : public Zorvin::HttpSender {
 public:
  /// An answer with a status and a body.
  static Zorvin::HttpAnswer Answer(long status, std::string body = {});
  /// What the libcurl client gives when the time-out runs out.
  static Zorvin::HttpAnswer TimeOut();
  /// What the libcurl client gives when nobody listens.
  static Zorvin::HttpAnswer Refused();

  /// Appends an answer to the script.
  void Then(Zorvin::HttpAnswer answer);
  /// The answer once the script is used up.
  void SetFallback(Zorvin::HttpAnswer answer);
  /// From now on sends wait in flight (recorded, not answered) until Release() or Cancel().
  void Hold();
  /// Lets held sends and later ones take their answers.
  void Release();
  /// Waits (real time, at most `limit`) until `count` sends are in flight; gives back whether they are.
  bool WaitInFlight(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  Zorvin::HttpAnswer Send(const Zorvin::HttpExchange& exchange) override;
  void Cancel() override;
  bool IsCancelled() const override;

  /// Every exchange handed to Send, in order.
  std::vector<Zorvin::HttpExchange> Sent() const;
  std::size_t SentCount() const;

 private:
  mutable std::mutex _mutex;
  mutable std::condition_variable _changed;
  std::deque<Zorvin::HttpAnswer> _script;
  Zorvin::HttpAnswer _fallback = Zorvin::HttpAnswer::Status(200);
  std::vector<Zorvin::HttpExchange> _sent;
  std::size_t _inFlight = 0;
  bool _held = false;
  bool _cancelled = false;
};

/// Passes a FakeHttpSender in as the process's sender while alive (HttpTransport::SetSender).
class FakeTransport {
 public:
  FakeTransport();
  ~FakeTransport();
  FakeTransport(const FakeTransport&) = delete;
  FakeTransport& operator=(const FakeTransport&) = delete;
  FakeHttpSender& operator*() const { return *sender; }
  FakeHttpSender* operator->() const { return sender.get(); }
  std::shared_ptr<FakeHttpSender> sender = std::make_shared<FakeHttpSender>();
};

}  // namespace Testing
