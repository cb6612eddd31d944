// The debug log: one lock, a switch, the terminal and file outputs, and a replaceable sink.
#include "engine/core/Debug.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace eng::Debug {
namespace {
// Sends each message through a global switch, then under one lock either to the sink or to the
// terminal and log file. Log, LogWarning and LogError go through Write, which checks the switch;
// WriteAlways skips it. Colour markup is parsed in WalkMarkup, which PlainText uses to strip tags
// and AnsiText to turn them into escape codes. The switch is atomic and sits outside the lock, so
// a disabled message costs one load.
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::atomic<bool> g_enabled{true};
std::atomic<bool> g_keptOn{false};

// Everything below is guarded by LogMutex().
struct Outputs {
  // When set, it replaces both the terminal and the file.
  Sink sink;
  LogLevel terminalLevel = LogLevel::Info;
  bool terminalColour = ::isatty(STDERR_FILENO) == 1;
  std::FILE* file = nullptr;
};
Outputs& Out() {
  static Outputs o;
  return o;
}

constexpr std::string_view kOpenTag = "<color=";
constexpr std::string_view kCloseTag = "</color>";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Walks the markup: `text` gets the words, `open` a colour tag ("#rrggbb" or a name), `close` an end
// tag. The single padding space the writer puts inside a tag pair is dropped with the tag.
template <class Text, class Open, class Close>
void WalkMarkup(std::string_view s, Text text, Open open, Close close) {
  // For "<color=red> hi </color>" the calls are open("red"), text("hi"), close(): both padding
  // spaces vanish.
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, kOpenTag.size(), kOpenTag) == 0) {
      const std::size_t end = s.find('>', i + kOpenTag.size());
      // Without a closing '>' this is no tag, and the characters fall through to be emitted as
      // text.
      if (end != std::string_view::npos) {
        open(s.substr(i + kOpenTag.size(), end - i - kOpenTag.size()));
        i = end + 1;
        if (i < s.size() && s[i] == ' ') ++i;
        continue;
      }
    }
    if (s[i] == ' ' && s.compare(i + 1, kCloseTag.size(), kCloseTag) == 0) {
      ++i;
      continue;
    }
    if (s.compare(i, kCloseTag.size(), kCloseTag) == 0) {
      close();
      i += kCloseTag.size();
      continue;
    }
    // Searching from i + 1 guarantees progress when s[i] is itself a lone '<' or space. Stopping
    // at spaces as well lets the padding check above see each one.
    const std::size_t next = s.find_first_of("< ", i + 1);
    const std::size_t stop = next == std::string_view::npos ? s.size() : next;
    text(s.substr(i, stop - i));
    i = stop;
  }
}

const char* LevelName(LogLevel level) {
  return level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
}

void WriteOutputs(LogLevel level, std::string_view message) {
  Outputs& o = Out();
  if (o.sink) {
    // Called with LogMutex() held, and that mutex is not recursive, so a sink must not log or call
    // the setters that lock it.
    o.sink(level, message);
    return;
  }
  // The threshold applies to the terminal alone; the file gets every level.
  if (level >= o.terminalLevel) {
    const std::string line = o.terminalColour ? AnsiText(message) : PlainText(message);
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
  }
  if (o.file) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(o.file, "%s.%03d %-7s %s\n", stamp, static_cast<int>(millis), LevelName(level),
                 PlainText(message).c_str());
    // Flushed per line, so what was logged has left the stdio buffer if the process then crashes.
    std::fflush(o.file);
  }
}
}  // namespace

std::string PlainText(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  WalkMarkup(
      message, [&](std::string_view t) { out.append(t); }, [](std::string_view) {}, [] {});
  return out;
}

std::string AnsiText(std::string_view message) {
  std::string out;
  out.reserve(message.size() + 32);
  bool coloured = false;
  WalkMarkup(
      message, [&](std::string_view t) { out.append(t); },
      [&](std::string_view colour) {
        int rgb[3];
        bool ok = colour.size() == 7 && colour[0] == '#';
        // "#ff8000" gives 15*16+15 = 255, then 8*16+0 = 128, then 0. A non-hex digit clears ok and
        // ends the loop.
        for (int c = 0; ok && c < 3; ++c) {
          const int hi = HexDigit(colour[1 + 2 * c]);
          const int lo = HexDigit(colour[2 + 2 * c]);
          ok = hi >= 0 && lo >= 0;
          rgb[c] = hi * 16 + lo;
        }
        if (!ok) return;  // a colour we cannot show: the words stay uncoloured
        char seq[32];
        std::snprintf(seq, sizeof seq, "\x1b[38;2;%d;%d;%dm", rgb[0], rgb[1], rgb[2]);
        out.append(seq);
        coloured = true;
      },
      [&] {
        // A reset is written just for a colour that was really started, so the end tag of a
        // skipped colour leaves no stray code.
        if (coloured) out.append("\x1b[0m");
        coloured = false;
      });
  // Closes a colour whose end tag is absent, so it does not spill into later terminal output.
  if (coloured) out.append("\x1b[0m");
  return out;
}

void Write(LogLevel level, std::string_view message) {
  // Relaxed order is enough because the flag guards no other data; the outputs are protected by
  // the mutex.
  if (!g_enabled.load(std::memory_order_relaxed)) return;
  WriteAlways(level, message);
}
void WriteAlways(LogLevel level, std::string_view message) {
  std::lock_guard lock(LogMutex());
  WriteOutputs(level, message);
}
void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }
void SetEnabled(bool enabled) {
  // While the log is kept on, requests to disable it are ignored.
  if (!enabled && g_keptOn.load()) return;
  g_enabled.store(enabled);
}
bool IsEnabled() { return g_enabled.load(); }
void SetKeptOn(bool keptOn) {
  g_keptOn.store(keptOn);
  // Also switches a disabled log back on. Passing false lifts the hold and leaves the log enabled
  // until SetEnabled(false).
  if (keptOn) g_enabled.store(true);
}

void SetTerminalLevel(LogLevel lowest) {
  std::lock_guard lock(LogMutex());
  Out().terminalLevel = lowest;
}
void SetTerminalColour(bool ansi) {
  std::lock_guard lock(LogMutex());
  Out().terminalColour = ansi;
}

std::string OpenLogFile(const std::string& path) {
  // Mode "w" empties an existing file; "e" is the glibc close-on-exec flag, so programs started
  // from here do not inherit it.
  std::FILE* f = std::fopen(path.c_str(), "we");
  // Returning before the swap keeps the current log file in use after a failed open. An empty
  // result means success.
  if (!f) return std::string("cannot open the log file ") + path + ": " + std::strerror(errno);
  std::lock_guard lock(LogMutex());
  if (Out().file) std::fclose(Out().file);
  Out().file = f;
  return {};
}
void CloseLogFile() {
  std::lock_guard lock(LogMutex());
  if (Out().file) std::fclose(Out().file);
  // Cleared so that WriteOutputs skips the file and a second close does nothing.
  Out().file = nullptr;
}

void SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  Out().sink = std::move(sink);
}

}  // namespace eng::Debug
