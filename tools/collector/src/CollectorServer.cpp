// CollectorServer: analytics and config paths with fault modes.
#include "CollectorServer.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <httplib.h>

namespace collector {

using Json = nlohmann::ordered_json;

// Runs an HTTP collector that can fail on demand, so that a client's handling of errors, hangs and
// cut answers can be tried out. Analytics posts pass an optional delay and the fault mode, then
// are checked, stored and counted. The config and fault paths bypass that gate, so the mode can
// still be changed while analytics posts fail. Start binds the port and listens on a thread of its
// own; Stop wakes waiting handlers before it joins that thread.
FaultMode ParseFaultMode(const std::string& text) {
  // The match is exact: "Errors" or a trailing newline ends in the exception below, whose text the
  // fault path sends back as its 400 answer.
  if (text == "none") return FaultMode::None;
  if (text == "errors") return FaultMode::Errors;
  if (text == "hang") return FaultMode::Hang;
  if (text == "drop") return FaultMode::Drop;
  if (text == "cycle") return FaultMode::Cycle;
  throw std::invalid_argument("unknown fault mode \"" + text + "\" (expected none, errors, hang, drop or cycle)");
}

// The names must match those ParseFaultMode accepts, since the fault path answers with them. The
// pointers are to string literals and stay valid.
const char* ToString(FaultMode mode) {
  switch (mode) {
    case FaultMode::None:
      return "none";
    case FaultMode::Errors:
      return "errors";
    case FaultMode::Hang:
      return "hang";
    case FaultMode::Drop:
      return "drop";
    case FaultMode::Cycle:
      return "cycle";
  }
  // Reached only by a value outside the enum. Having no default case lets the compiler warn when a
  // new mode is not handled.
  return "none";
}

// Passes the same shape checks as a loaded file; the ordered JSON type keeps the keys in the order
// they are set here.
Json DefaultConfigAnswer() {
  Json j = Json::object();
  j["runningAbTesting"] = nullptr;
  j["abTestingFields"] = Json::array();
  j["campaignMeta"] = Json::object();
  j["configs"] = Json::object();
  return j;
}

// Every failure becomes a runtime_error naming the file. Only the two fields checked below have a
// required shape; both may be absent or null, and other keys pass through as they are.
Json LoadConfigAnswer(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("Cannot read the config file " + file);
  std::stringstream text;
  text << in.rdbuf();
  Json j;
  try {
    j = Json::parse(text.str());
  } catch (const std::exception& e) {
    throw std::runtime_error("The config file " + file + " is not JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error("The config file " + file + " must hold a JSON object");
  // `contains` has to come first: operator[] on a mutable object inserts a missing key as null and
  // would change the answer served.
  if (j.contains("configs") && !j["configs"].is_object() && !j["configs"].is_null())
    throw std::runtime_error("The config file " + file + ": \"configs\" must be an object");
  if (j.contains("abTestingFields") && !j["abTestingFields"].is_array() && !j["abTestingFields"].is_null())
    throw std::runtime_error("The config file " + file + ": \"abTestingFields\" must be an array of strings");
  return j;
}

CollectorServer::CollectorServer(CollectorStore& store, Json config)
    : _store(store), _config(std::move(config)), _server(std::make_unique<httplib::Server>()) {
  Register();
}

// Destroying a thread that is still joinable would terminate the process, so the listener is
// joined here at the latest.
CollectorServer::~CollectorServer() { Stop(); }

// In Cycle mode each call uses up a turn, so it must be called once per request.
CollectorServer::Outcome CollectorServer::NextOutcome() {
  switch (_fault.load()) {
    case FaultMode::None:
      return Outcome::Ok;
    case FaultMode::Errors:
      return Outcome::Error;
    case FaultMode::Hang:
      return Outcome::Hang;
    case FaultMode::Drop:
      return Outcome::Drop;
    case FaultMode::Cycle: {
      static constexpr Outcome kTurns[] = {Outcome::Ok, Outcome::Error, Outcome::Hang, Outcome::Drop};
      // fetch_add gives the old count, so simultaneous requests take different turns. Counts 0 to
      // 3 give Ok, Error, Hang, Drop, and 4 starts again at Ok.
      return kTurns[_cycle.fetch_add(1) % 4];
    }
  }
  return Outcome::Ok;
}

void CollectorServer::Hang() {
  ++stats.faultHangs;
  std::unique_lock lock(_hangMutex);
  // Ends after the set time or as soon as Stop sets the flag. The predicate ignores spurious
  // wakeups and returns at once if the flag is already set.
  _hangRelease.wait_for(lock, std::chrono::milliseconds(_hangMs.load()), [this] { return _stopping; });
}

namespace {
// Announces a body and then closes the connection without sending it: the client sees a cut answer.
void DropConnection(httplib::Response& res) {
  // The answer promises 64 bytes, but the provider returns false on its first call, which makes
  // the library give up the connection.
  res.set_content_provider(
      64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
}
}  // namespace

void CollectorServer::Register() {
  // Answers to one analytics post, after the fault mode had its say. Gives false when the fault
  // mode already answered.
  auto fault = [this](httplib::Response& res) {
    // Applies in every mode, None included, and is not counted as a fault. Stop cuts it short as
    // well.
    if (const long long delay = _delayMs.load(); delay > 0) {
      std::unique_lock lock(_hangMutex);
      _hangRelease.wait_for(lock, std::chrono::milliseconds(delay), [this] { return _stopping; });
    }
    switch (NextOutcome()) {
      case Outcome::Ok:
        return true;
      case Outcome::Error:
        ++stats.faultErrors;
        res.status = 500;
        res.set_content("simulated failure", "text/plain");
        return false;
      case Outcome::Hang:
        Hang();
        res.status = 503;
        res.set_content("simulated hang", "text/plain");
        return false;
      case Outcome::Drop:
        ++stats.faultDrops;
        DropConnection(res);
        return false;
    }
    return true;
  };

  _server->Post(kBatchPath, [this, fault](const httplib::Request& req, httplib::Response& res) {
    // Counted before the fault gate, so requests that were made to fail are included.
    ++stats.batches;
    if (!fault(res)) return;
    BatchResult batch = CheckBatch(req.body);
    // A body that cannot be read as a batch counts as one rejection, however many entries it was
    // meant to hold.
    if (!batch.bodyValid) {
      ++stats.rejected;
      res.status = 400;
      res.set_content(batch.bodyError, "text/plain");
      return;
    }
    Json errors = Json::array();
    std::vector<Envelope> accepted;
    // Entries are judged one by one, and rawEntries is read at the same index. With three entries
    // of which the second is bad, two are stored and the answer lists one error.
    for (std::size_t i = 0; i < batch.entries.size(); ++i) {
      if (batch.entries[i].envelope) {
        accepted.push_back(std::move(*batch.entries[i].envelope));
      } else {
        errors.push_back(Json{{"exception", batch.entries[i].error}, {"data", batch.rawEntries[i]}});
      }
    }
    try {
      // Stored before anything is counted: if this throws, neither accepted nor rejected changes
      // and the client gets a 500 for the whole batch.
      _store.Add(kBatchPath, accepted);
    } catch (const std::exception& e) {
      res.status = 500;
      res.set_content(std::string("storage failed: ") + e.what(), "text/plain");
      return;
    }
    stats.accepted += static_cast<long>(accepted.size());
    stats.rejected += static_cast<long>(errors.size());
    res.set_content(Json{{"errors", errors}}.dump(), "application/json");
  });

  _server->Post(kSinglePath, [this, fault](const httplib::Request& req, httplib::Response& res) {
    ++stats.singles;
    if (!fault(res)) return;
    EnvelopeResult r = CheckEnvelope(req.body);
    if (!r.envelope) {
      ++stats.rejected;
      res.status = 400;
      res.set_content(r.error, "text/plain");
      return;
    }
    try {
      _store.Add(kSinglePath, {*r.envelope});
    } catch (const std::exception& e) {
      res.status = 500;
      res.set_content(std::string("storage failed: ") + e.what(), "text/plain");
      return;
    }
    ++stats.accepted;
    res.set_content(kSingleSuccess, "text/plain");
  });

  // The request must be a JSON object, but its content does not affect the answer.
  _server->Post(kConfigPath, [this](const httplib::Request& req, httplib::Response& res) {
    ++stats.configs;
    Json request;
    try {
      request = Json::parse(req.body);
    } catch (const std::exception& e) {
      res.status = 400;
      res.set_content(std::string("the config request is not JSON: ") + e.what(), "text/plain");
      return;
    }
    if (!request.is_object()) {
      res.status = 400;
      res.set_content("the config request must be a JSON object", "text/plain");
      return;
    }
    res.set_content(_config.dump(), "application/json");
  });

  _server->Post(kFaultPath, [this](const httplib::Request& req, httplib::Response& res) {
    if (req.remote_addr != "127.0.0.1" && req.remote_addr != "::1") {
      res.status = 403;
      res.set_content("the fault mode can only be changed from this machine", "text/plain");
      return;
    }
    try {
      // Parsing throws before SetFault is called, so an unknown name leaves the current mode in
      // place.
      SetFault(ParseFaultMode(req.body));
      res.set_content(ToString(Fault()), "text/plain");
    } catch (const std::exception& e) {
      res.status = 400;
      res.set_content(e.what(), "text/plain");
    }
  });
}

int CollectorServer::Start(const std::string& host, int port) {
  // Port 0 asks the system for a free port, and the caller learns which from the return value.
  // Binding happens on the calling thread, so a failure can be thrown from here.
  int bound = port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
  if (bound < 0) throw std::runtime_error("Cannot listen on " + host + ":" + std::to_string(port));
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::yield();
  return bound;
}

// One request per connection: a client has to connect anew for the next one.
void CollectorServer::CloseAfterEachRequest() { _server->set_keep_alive_max_count(1); }

void CollectorServer::Stop() {
  {
    std::lock_guard lock(_hangMutex);
    // Set under the mutex so that a waiter cannot test the flag, miss the notification and then
    // sleep its full time.
    _stopping = true;
  }
  // Has to come before the join, or a handler still in a hang could hold up shutdown until its
  // time runs out.
  _hangRelease.notify_all();
  _server->stop();
  // The check lets the destructor call Stop again after an explicit call, and covers a server that
  // was never started.
  if (_thread.joinable()) _thread.join();
}

}  // namespace collector
