// The shared SDK fixtures.
#include "tests/support/SdkTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "sdk/core/Data/ZFile.h"

namespace Testing {

// ZTime is given the same State object that Set and Advance write to, so a change made through the
// fixture is what the next clock read returns.
FakeClock::FakeClock(std::int64_t startMillis) : _state(std::make_shared<State>(startMillis)) {
  Zorvin::ZTime::SetClock(_state);
}
// The clock is reset to null, not to whichever clock was set before, so an inner FakeClock would
// also end the outer one's effect.
FakeClock::~FakeClock() { Zorvin::ZTime::SetClock(nullptr); }

LogCapture::LogCapture() {
  eng::Debug::SetEnabled(true);
  // The sink holds a raw `this`, so the destructor has to replace it before the mutex and the
  // lines are destroyed. The text is copied because a string_view does not own its characters.
  eng::Debug::SetSink([this](eng::LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back(Line{level, std::string(text)});
  });
}
LogCapture::~LogCapture() { eng::Debug::SetSink(nullptr); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(_mutex);
  return _lines;
}

std::vector<std::string> LogCapture::Lines(eng::LogLevel level) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& line : _lines)
    if (line.level == level) out.push_back(line.text);
  return out;
}

// Takes no lock here: Count locks the mutex, which is not recursive.
bool LogCapture::Contains(eng::LogLevel level, const std::string& part) const { return Count(part, level) > 0; }

int LogCapture::Count(const std::string& part) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  // Each comparison adds 0 or 1, so a line holding the part twice still counts once.
  for (const auto& line : _lines) n += line.text.find(part) != std::string::npos;
  return n;
}

int LogCapture::Count(const std::string& part, eng::LogLevel level) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (const auto& line : _lines) n += line.level == level && line.text.find(part) != std::string::npos;
  return n;
}

std::vector<std::string> LogCapture::Matching(const std::string& part) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& line : _lines)
    if (line.text.find(part) != std::string::npos) out.push_back(line.text);
  return out;
}

std::string LogCapture::All() const {
  std::lock_guard lock(_mutex);
  std::string out;
  for (const auto& line : _lines) out += line.text + "\n";
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _lines.clear();
}

TempDataDir::TempDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sdk-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  path = mkdtemp(buffer.data());
  eng::Application::SetPersistentDataPath(path);
  Zorvin::ZFile::Init();
}

TempDataDir::~TempDataDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace Testing
