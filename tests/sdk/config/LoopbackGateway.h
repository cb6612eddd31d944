// A config gateway on the loopback interface for tests: records every request body and answers
// with a configurable status and body.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "sdk/config/ZConfigEndpoint.h"

namespace Testing {
using namespace Zorvin;

class LoopbackGateway {
 public:
  LoopbackGateway() {
    _server.Post(ZConfigEndpoint::kPath, [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(_mutex);
      _bodies.push_back(request.body);
      _contentTypes.push_back(request.get_header_value("Content-Type"));
      response.status = _status;
      response.set_content(_body, "application/json");
    });
    // One request per connection: the SDK client keeps connections open, and a kept-alive one
    // would hold up stop() for the keep-alive time-out.
    _server.set_keep_alive_max_count(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~LoopbackGateway() {
    _server.stop();
    _thread.join();
  }
  LoopbackGateway(const LoopbackGateway&) = delete;
  LoopbackGateway& operator=(const LoopbackGateway&) = delete;

  /// The base address to give ZConfigEndpoint.
  std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(_port); }
  void Answer(int status, std::string body) {
    std::lock_guard lock(_mutex);
    _status = status;
    _body = std::move(body);
  }
  std::vector<std::string> Bodies() const {
    std::lock_guard lock(_mutex);
    return _bodies;
  }
  std::vector<std::string> ContentTypes() const {
    std::lock_guard lock(_mutex);
    return _contentTypes;
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  mutable std::mutex _mutex;
  int _status = 200;
  std::string _body = "{}";
  std::vector<std::string> _bodies;
  std::vector<std::string> _contentTypes;
};

}  // namespace Testing
