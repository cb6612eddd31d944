// The record of raised named events, written into run dumps.
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng::EventLog {
namespace {
// Gathers raised events in one JSON array that Entries hands out by reference, so a later Record
// or Clear shows through it.
nlohmann::json& Log() {
  static nlohmann::json log = nlohmann::json::array();
  return log;
}
bool g_recording = true;
}  // namespace

void Record(const std::string& name, nlohmann::json args) {
  if (!g_recording) return;
  // Events raised with no current World are filed under frame 0.
  const std::uint64_t frame = World::TryCurrent() ? Time::frameCount() : 0;
  Log().push_back({{"frame", frame}, {"name", name}, {"args", std::move(args)}});
}
const nlohmann::json& Entries() { return Log(); }
void Clear() { Log() = nlohmann::json::array(); }
void SetRecording(bool on) { g_recording = on; }

}  // namespace eng::EventLog
