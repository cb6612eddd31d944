// The debug log's outputs: what the terminal shows, what the file gets, colour markup, the switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Debug.h"

namespace {
namespace fs = std::filesystem;

// Binary mode keeps escape bytes and newlines exactly as written. A file that cannot be opened
// reads as an empty string.
std::string ReadCaptured(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Standard error goes to a file for the test's length; the log's settings are put back afterwards.
class DebugLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directory.
    dir = fs::temp_directory_path() / ("tavro-debuglog-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Text still buffered must leave through the original stream before it is redirected, or it
    // could end up in the capture file.
    std::fflush(stderr);
    // freopen closes the original descriptor, so this copy is the only way for TearDown to bring
    // the terminal back.
    savedStderr = ::dup(STDERR_FILENO);
    ASSERT_NE(std::freopen((dir / "terminal.txt").c_str(), "w", stderr), nullptr);
  }
  void TearDown() override {
    // Flushed while the descriptor still points at the capture file, so that none of the test's
    // output reaches the restored stream.
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    // These settings are reached through static calls and would carry over into later tests. The
    // log file is closed before its directory is removed.
    eng::Debug::CloseLogFile();
    eng::Debug::SetTerminalLevel(eng::LogLevel::Info);
    eng::Debug::SetTerminalColour(false);
    eng::Debug::SetKeptOn(false);
    eng::Debug::SetEnabled(true);
    fs::remove_all(dir);
  }
  std::string Terminal() {
    // The stream may still hold text in its buffer, and the capture is read through a separate
    // file stream that sees only what was flushed.
    std::fflush(stderr);
    return ReadCaptured(dir / "terminal.txt");
  }
  fs::path dir;
  int savedStderr = -1;
};

TEST_F(DebugLog, TerminalShowsWarningsAndUpFileGetsEveryLinePlain) {
  eng::Debug::SetTerminalLevel(eng::LogLevel::Warning);
  eng::Debug::SetTerminalColour(true);
  ASSERT_EQ(eng::Debug::OpenLogFile((dir / "run.log").string()), "");
  eng::Debug::Log("<color=#ecbd77> ZFile init complete </color>");
  eng::Debug::LogWarning("<color=#35adcf> queue full </color>: 3 dropped");
  eng::Debug::LogError("plain failure");

  const std::string terminal = Terminal();
  EXPECT_EQ(terminal.find("ZFile init complete"), std::string::npos) << terminal;
  // 38;2;r;g;b sets a 24-bit foreground colour: 35, ad and cf in hex are 53, 173 and 207. The
  // spaces just inside the tags are gone and the text after the closing tag is uncoloured.
  EXPECT_NE(terminal.find("warning: \x1b[38;2;53;173;207mqueue full\x1b[0m: 3 dropped\n"), std::string::npos)
      << terminal;
  EXPECT_NE(terminal.find("error: plain failure\n"), std::string::npos) << terminal;

  const std::string file = ReadCaptured(dir / "run.log");
  // Level names are padded to the seven letters of "warning" and followed by a space, so messages
  // start in the same column.
  EXPECT_NE(file.find(" info    ZFile init complete\n"), std::string::npos) << file;
  EXPECT_NE(file.find(" warning queue full: 3 dropped\n"), std::string::npos) << file;
  EXPECT_NE(file.find(" error   plain failure\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("color"), std::string::npos) << file;
  EXPECT_EQ(file.find('\x1b'), std::string::npos) << file;
}

TEST_F(DebugLog, MarkupBecomesAnsiOrPlainAndOtherTextIsLeftAlone) {
  struct Case {
    const char* line;
    const char* plain;
    const char* ansi;
  };
  // Spaces next to the tags inside a coloured span are trimmed while those within its text stay,
  // so "a  b" keeps both. A colour left open is reset at the end of the line.
  const Case cases[] = {
      {"<color=#ecbd77> a  b </color>", "a  b", "\x1b[38;2;236;189;119ma  b\x1b[0m"},
      {"x <color=#000000>y</color> z", "x y z", "x \x1b[38;2;0;0;0my\x1b[0m z"},
      {"a < b and c > d", "a < b and c > d", "a < b and c > d"},
      {"<color=red> named </color>", "named", "named"},  // a colour it cannot show stays uncoloured
      {"<color=#ecbd77> never closed", "never closed", "\x1b[38;2;236;189;119mnever closed\x1b[0m"},
      {"<color=unterminated", "<color=unterminated", "<color=unterminated"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::Debug::PlainText(c.line), c.plain) << c.line;
    EXPECT_EQ(eng::Debug::AnsiText(c.line), c.ansi) << c.line;
  }
}

TEST_F(DebugLog, SwitchSilencesTheLogUnlessKeptOnAndReportsAlwaysGetThrough) {
  eng::Debug::SetTerminalColour(false);
  eng::Debug::SetEnabled(false);
  eng::Debug::LogWarning("silenced");
  // WriteAlways has to reach the terminal although the switch is off at this point.
  eng::Debug::WriteAlways(eng::LogLevel::Warning, "script line report");
  eng::Debug::SetKeptOn(true);  // --verbose: the log is on again and stays on
  eng::Debug::SetEnabled(false);
  eng::Debug::Log("kept");
  const std::string terminal = Terminal();
  EXPECT_EQ(terminal.find("silenced"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("warning: script line report\n"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("kept\n"), std::string::npos) << terminal;
}

}  // namespace
