#include "SdkTestSupport.h"

#include "sdk/core/Utils/ZTime.h"

namespace Zorvin::Testing {

FakeClock::FakeClock() {
  ZTime::SetSource([this] { return ZTime::TimePoint(std::chrono::milliseconds(_millis.load())); });
}
FakeClock::~FakeClock() { ZTime::SetSource(nullptr); }

LogCapture::LogCapture() {
  eng::Debug::SetEnabled(true);
  eng::Debug::SetSink([this](eng::LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.emplace_back(level, std::string(text));
  });
}
LogCapture::~LogCapture() { eng::Debug::SetSink(nullptr); }

std::vector<std::string> LogCapture::Lines(eng::LogLevel level) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& [l, t] : _lines)
    if (l == level) out.push_back(t);
  return out;
}

bool LogCapture::Contains(eng::LogLevel level, const std::string& part) const {
  return Count(part, level) > 0;
}

int LogCapture::Count(const std::string& part) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (const auto& [l, t] : _lines) n += t.find(part) != std::string::npos;
  return n;
}

int LogCapture::Count(const std::string& part, eng::LogLevel level) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (const auto& [l, t] : _lines) n += l == level && t.find(part) != std::string::npos;
  return n;
}

std::vector<std::string> LogCapture::Matching(const std::string& part) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& [l, t] : _lines)
    if (t.find(part) != std::string::npos) out.push_back(t);
  return out;
}

std::string LogCapture::All() const {
  std::lock_guard lock(_mutex);
  std::string out;
  for (const auto& [l, t] : _lines) out += t + "\n";
  return out;
}

}  // namespace Zorvin::Testing
