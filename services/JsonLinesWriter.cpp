// JsonLinesWriter: appending one flushed line per event.
#include "services/JsonLinesWriter.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Tavro::Services {

// Appends events as JSON lines to a file per service, opened by the first Write and not at
// construction. Each line is flushed before Write reports success, and a failure closes the stream
// so that the next call tries to open it again.
JsonLinesWriter::JsonLinesWriter(const std::string& service)
    : _path((std::filesystem::path(eng::Application::persistentDataPath()) / "services" / (service + ".jsonl"))
                .string()) {}

bool JsonLinesWriter::Write(const std::string& event, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  // Milliseconds are enough to order events, and a rounded value prints the same in every run.
  const double time = eng::World::TryCurrent() ? eng::Time::unscaledTime() : 0.0;
  // For example, 1.23456 becomes 1235 and then 1.235.
  line["time"] = std::round(time * 1000.0) / 1000.0;
  line["event"] = event;
  // A field named "time" or "event" replaces the value set above and keeps its place.
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) line[key] = value;
  if (!_out.is_open()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    _out.open(_path, std::ios::app | std::ios::binary);
  }
  if (_out.is_open()) {
    _out << line.dump() << '\n';
    _out.flush();
  }
  const bool ok = _out.is_open() && _out.good();
  if (!ok && !_failing) eng::Debug::LogError("services: cannot write " + _path + "; its event lines are lost");
  if (!ok) {
    _out.close();
    // Drops the error flags, so the next attempt is judged on its own.
    _out.clear();
  }
  _failing = !ok;
  return ok;
}

}  // namespace Tavro::Services
