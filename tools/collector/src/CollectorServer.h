// CollectorServer: the HTTP side of the collector: the batch and single analytics paths, the config
// gateway path, and fault modes for tests (errors, hangs, dropped connections, or all in turn).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "CollectorStore.h"

namespace httplib {
class Server;
}

namespace collector {

/// How the server answers analytics posts.
enum class FaultMode { None, Errors, Hang, Drop, Cycle };
/// "none", "errors", "hang", "drop", "cycle"; throws std::invalid_argument for other texts.
FaultMode ParseFaultMode(const std::string& text);
const char* ToString(FaultMode mode);

/// The paths served.
inline constexpr const char* kBatchPath = "/batch/event-log-v2";
inline constexpr const char* kSinglePath = "/event-log-v2";
inline constexpr const char* kConfigPath = "/kapigateway/abtestingservice/sdk-request/get-config";
/// Loopback-only control path: POST with the body "none", "errors", "hang", "drop" or "cycle".
inline constexpr const char* kFaultPath = "/collector/fault";

/// The answer of the single path.
inline constexpr const char* kSingleSuccess = "Request processed successfully.";

/// Counters of what the server did. Any thread.
struct CollectorStats {
  std::atomic<long> batches{0}, singles{0}, configs{0}, accepted{0}, rejected{0}, faultErrors{0}, faultHangs{0},
      faultDrops{0};
};

class CollectorServer {
 public:
  /// `config`: the config gateway's answer (a JSON object with runningAbTesting, abTestingFields,
  /// campaignMeta, configs).
  CollectorServer(CollectorStore& store, nlohmann::ordered_json config);
  ~CollectorServer();
  CollectorServer(const CollectorServer&) = delete;
  CollectorServer& operator=(const CollectorServer&) = delete;

  /// Binds `host`:`port` (port 0: any free port) and serves on a thread; gives back the port. Throws
  /// std::runtime_error when the address cannot be bound.
  int Start(const std::string& host, int port);
  /// Stops serving and releases hanging answers.
  void Stop();

  /// Closes every connection after one request, so Stop() never waits for idle kept-alive clients.
  void CloseAfterEachRequest();

  void SetFault(FaultMode mode) { _fault.store(mode); }
  FaultMode Fault() const { return _fault.load(); }
  /// Delay before every analytics post is handled normally (0: none); tests of slow answers.
  void SetDelay(std::chrono::milliseconds delay) { _delayMs.store(delay.count()); }
  /// How long a hanging answer waits before it is finally given (released early by Stop()).
  void SetHangTime(std::chrono::milliseconds time) { _hangMs.store(time.count()); }

  CollectorStats stats;

 private:
  enum class Outcome { Ok, Error, Hang, Drop };
  Outcome NextOutcome();
  void Hang();
  void Register();

  CollectorStore& _store;
  nlohmann::ordered_json _config;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  std::atomic<FaultMode> _fault{FaultMode::None};
  std::atomic<long> _cycle{0};
  std::atomic<long long> _hangMs{30'000};
  std::atomic<long long> _delayMs{0};
  std::mutex _hangMutex;
  std::condition_variable _hangRelease;
  bool _stopping = false;
};

/// The default config answer: no A/B test, no campaign flags, no values.
nlohmann::ordered_json DefaultConfigAnswer();
/// Reads a config answer file; throws std::runtime_error naming the file and what is wrong.
nlohmann::ordered_json LoadConfigAnswer(const std::string& file);

}  // namespace collector
