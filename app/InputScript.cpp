// Parser of the automation input script (see docs/automation.md).
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavro::app {
namespace {

// Builds the text "origin:line: what", so a bad third line of run.txt reads "run.txt:3: ...". It
// never returns, so the checks below need no else branch after it.
[[noreturn]] void Fail(const std::string& origin, int line, const std::string& what) {
  throw ScriptError(origin + ":" + std::to_string(line) + ": " + what);
}

// A plain decimal number: digits with at most one point ("2", "2.5", ".5", "2."), an optional
// leading minus when `sign` allows it. strtod alone would also take "nan", "inf", "0x10" and "1e15".
bool ParseDecimal(const std::string& s, double& out, bool sign) {
  // Scanning starts after an allowed minus. Without `sign`, a '-' reaches the refusing branch of
  // the loop, and a lone "-" fails later because no digit was seen.
  std::size_t i = sign && !s.empty() && s[0] == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] >= '0' && s[k] <= '9')
      digits = true;
    else if (s[k] == '.' && !point)
      point = true;
    else
      return false;
  }
  // Long digit strings add nothing a script needs and keep the numbers well inside a double.
  if (!digits || s.size() > 32) return false;
  // The scan has already limited the text to digits, one point and a leading minus, so strtod has
  // none of its other notations left to accept.
  out = std::strtod(s.c_str(), nullptr);
  return std::isfinite(out);
}

// Tap positions are design pixels; anything far outside a screen is a typo.
constexpr double kMaxTapPixels = 100000.0;

// The order matters: `out` is only written once ParseDecimal succeeds, so the range test must come
// second. Exactly 100000 and -100000 still pass.
bool ParseCoordinate(const std::string& s, double& out) {
  return ParseDecimal(s, out, true) && std::fabs(out) <= kMaxTapPixels;
}

// from_chars stops at the first character it cannot use, so the end pointer is compared too: "12x"
// parses 12 but is refused. Empty and overflowing texts fail through `ec`. A minus is accepted,
// which is why the caller tests for negative frames itself.
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Built on the first call and kept for the rest of the process, so the returned reference stays
// valid. The error texts in ParseInputScript spell the same names out by hand and must change
// along with this list.
const std::vector<std::string>& ScriptButtonNames() {
  static const std::vector<std::string> names{"Jump", "MoveLeft", "MoveRight", "GoDown", "Shoot", "Punch"};
  return names;
}

std::vector<ScriptEvent> ParseInputScript(const std::string& text, const std::string& origin, double frameTime) {
  if (text.size() > kMaxScriptBytes)
    throw ScriptError(origin + ": the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes (" +
                      std::to_string(text.size()) + " bytes)");
  std::vector<ScriptEvent> events;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Lies below every time a line can have, so the first event always passes the order check.
  double lastTime = -1;
  while (std::getline(in, raw)) {
    // Counted before blank and comment-only lines are skipped, so that reported numbers match the
    // file as an editor shows it.
    ++lineNo;
    // A '#' cuts the line wherever it stands, even inside a word: "2s click A#B" clicks "A".
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    // Splitting at whitespace also drops the '\r' of Windows line ends. There is no quoting, so a
    // name or path containing a space counts as several arguments.
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    ScriptEvent ev;
    ev.line = lineNo;
    const std::string& when = w[0];
    // The trailing 's' alone decides the unit: "90" is frame 90, "90s" is ninety seconds. A bare
    // "s" leaves an empty number, which ParseDecimal refuses.
    if (!when.empty() && when.back() == 's') {
      double s = 0;
      if (!ParseDecimal(when.substr(0, when.size() - 1), s, false))
        Fail(origin, lineNo, "expected a time such as '2.5s' or a frame number, got '" + when + "'");
      if (s > kMaxScriptSeconds)
        Fail(origin, lineNo, "times go up to 86400s (24 hours of simulated time), got '" + when + "'");
      // Exactly one of `seconds` and `frame` gets set. TimeSeconds depends on this, as it
      // dereferences `frame` whenever `seconds` is empty.
      ev.seconds = s;
    } else {
      long long f = 0;
      if (!ParseInt(when, f) || f < 0)
        Fail(origin, lineNo, "expected a frame number or a time such as '2.5s', got '" + when + "'");
      if (f > kMaxScriptFrames)
        Fail(origin, lineNo, "frame numbers go up to 5184000 (24 hours at 60 frames a second), got '" + when + "'");
      ev.frame = f;
    }
    if (w.size() < 2) Fail(origin, lineNo, "expected a verb after '" + when + "'");
    const std::string& verb = w[1];
    auto needArgs = [&](std::size_t n, const char* what) {
      // The word count includes the time and the verb, so "tap" with two arguments needs four
      // words. Extra words are refused as well as missing ones.
      if (w.size() != 2 + n) Fail(origin, lineNo, "'" + verb + "' expects " + what);
    };
    if (verb == "press" || verb == "release") {
      needArgs(1, "one button name (Jump, MoveLeft, MoveRight, GoDown, Shoot, Punch)");
      const auto& names = ScriptButtonNames();
      if (std::find(names.begin(), names.end(), w[2]) == names.end())
        Fail(origin, lineNo,
             "unknown button '" + w[2] + "' (expected Jump, MoveLeft, MoveRight, GoDown, Shoot or Punch)");
      ev.verb = verb == "press" ? ScriptEvent::Verb::Press : ScriptEvent::Verb::Release;
      ev.name = w[2];
    } else if (verb == "tap") {
      needArgs(2, "two numbers X Y in design pixels");
      double x = 0, y = 0;
      if (!ParseCoordinate(w[2], x) || !ParseCoordinate(w[3], y)) Fail(origin, lineNo, "'tap' expects two numbers X Y");
      ev.verb = ScriptEvent::Verb::Tap;
      ev.x = static_cast<float>(x);
      ev.y = static_cast<float>(y);
    } else if (verb == "click") {
      // Only the number of words is checked here. Whether the path names something clickable shows
      // when the event is played, and a failed click is then logged as a warning.
      needArgs(1, "one UI object path such as Canvas/Main/Play");
      ev.verb = ScriptEvent::Verb::Click;
      ev.name = w[2];
    } else if (verb == "key") {
      needArgs(1, "one key name such as Escape");
      ev.verb = ScriptEvent::Verb::Key;
      ev.name = w[2];
    } else if (verb == "pause" || verb == "resume" || verb == "focus-lost" || verb == "focus-gained" ||
               verb == "quit") {
      needArgs(0, "no arguments");
      ev.verb = verb == "pause"          ? ScriptEvent::Verb::Pause
                : verb == "resume"       ? ScriptEvent::Verb::Resume
                : verb == "focus-lost"   ? ScriptEvent::Verb::FocusLost
                : verb == "focus-gained" ? ScriptEvent::Verb::FocusGained
                                         : ScriptEvent::Verb::Quit;
    } else {
      Fail(origin, lineNo,
           "unknown verb '" + verb +
               "' (expected press, release, tap, click, key, pause, resume, focus-lost, focus-gained or quit)");
    }
    // Both notations are compared in seconds. With a frame time of 1/60, frame 120 is 2.0 s, so
    // "120" may be followed by "2s" but not by "1.9s".
    const double t = ev.TimeSeconds(frameTime);
    // The small slack absorbs rounding from the frame conversion. Events at equal times are
    // allowed and stay in file order.
    if (t + 1e-9 < lastTime)
      Fail(origin, lineNo, "events must be in time order ('" + when + "' is earlier than the line before)");
    lastTime = t;
    events.push_back(std::move(ev));
  }
  return events;
}

std::vector<ScriptEvent> LoadInputScript(const std::string& path, double frameTime) {
  // Opening at the end makes tellg report the file's size.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) throw ScriptError(path + ": cannot read the input script");
  // The size is checked before reading, so a huge file costs nothing.
  const std::streamoff size = f.tellg();
  if (size > static_cast<std::streamoff>(kMaxScriptBytes))
    throw ScriptError(path + ": the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes (" +
                      std::to_string(size) + " bytes)");
  // Without going back to the start, the copy below would begin at the end of the file and give no
  // text.
  f.seekg(0);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ParseInputScript(ss.str(), path, frameTime);
}

}  // namespace tavro::app
