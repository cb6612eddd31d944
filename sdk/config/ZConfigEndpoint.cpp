// ZConfigEndpoint: source precedence and the https / loopback-http rule.
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/core/Data/JsonUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

namespace Zorvin {
namespace {

// Finds the config gateway's address and checks it before a URL is built from it. Resolve takes
// the first source that has a value, in the order command line, environment variable, settings
// file, and passes it to Validate. UrlIfSet appends kPath to the result, and Url turns a missing
// address into an EndpointError. The two strings set by the program are shared between threads
// under gMutex, which is released before the settings file is read.
std::mutex gMutex;
// In both strings, empty means not set.
std::string gCommandLine;
std::string gSettingsFile;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool IsLoopbackIpv4(std::string_view host) {
  int parts = 0;
  int first = -1;
  std::size_t i = 0;
  // Using <= lets a trailing dot produce one more, empty part, which is refused: "127.0.0.1."
  // fails, as does "127.1" with only two parts.
  while (i <= host.size()) {
    std::size_t j = host.find('.', i);
    if (j == std::string_view::npos) j = host.size();
    std::string_view part = host.substr(i, j - i);
    // The limit of three digits also keeps stoi from overflowing.
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), IsDigit)) return false;
    int v = std::stoi(std::string(part));
    if (v > 255) return false;
    if (parts == 0) first = v;
    ++parts;
    i = j + 1;
  }
  return parts == 4 && first == 127;
}

bool IsLoopback(const std::string& host) { return host == "localhost" || host == "[::1]" || IsLoopbackIpv4(host); }

// Line and column (1-based) of a byte offset, for settings-file errors.
std::string Where(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + " column " + std::to_string(col);
}

// Gives none when the file, the member or its text is missing, null or empty, so the address
// counts as not set; a file that exists but cannot be used throws instead.
std::optional<std::string> ReadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EndpointError("file " + path + ": cannot be opened");
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  nlohmann::json json;
  try {
    json = ParseOutsideJson<nlohmann::json>(text);
  } catch (const eng::JsonLimitError& e) {
    throw EndpointError("file " + path + ": " + e.what());
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1 while Where takes an offset from 0, so byte 5 becomes 4; the
    // test for 0 prevents unsigned wrap-around.
    throw EndpointError("file " + path + ": " + Where(text, e.byte == 0 ? 0 : e.byte - 1) + ": not valid JSON (" +
                        e.what() + ")");
  } catch (const nlohmann::json::out_of_range& e) {
    // A number beyond a double's range ("1e999") is reported by the parser as out of range.
    throw EndpointError("file " + path + ": not valid JSON (" + std::string(e.what()) + ")");
  }
  if (!json.is_object()) throw EndpointError("file " + path + ": expected a JSON object");
  auto it = json.find(ZConfigEndpoint::kFileMember);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    throw EndpointError("file " + path + ": member \"" + std::string(ZConfigEndpoint::kFileMember) +
                        "\": expected a string, got " + it->type_name());
  std::string value = it->get<std::string>();
  if (value.empty()) return std::nullopt;
  return value;
}

std::string TrimSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::optional<std::string> ZConfigEndpoint::Validate(std::string_view baseAddress) {
  std::string lower = Lower(baseAddress);
  std::size_t schemeEnd = lower.find("://");
  if (schemeEnd == std::string::npos) return "expected an address of the form https://host[:port][/path]";
  std::string scheme = lower.substr(0, schemeEnd);
  if (scheme != "https" && scheme != "http") return "scheme \"" + scheme + "\" is not https";
  if (lower.find_first_of("?#") != std::string::npos) return "a base address takes no query or fragment";
  if (std::any_of(lower.begin(), lower.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
    return "the address contains spaces or control characters";
  std::size_t hostStart = schemeEnd + 3;
  std::size_t hostEnd = lower.find('/', hostStart);
  std::string authority =
      lower.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  if (authority.find('@') != std::string::npos) return "user names and passwords do not belong in the address";
  std::string host = authority;
  std::string port;
  bool hasPort = false;
  // A bracketed IPv6 host contains colons itself, so its port is looked for only after the "]".
  // "[::1]:8080" splits into "[::1]" and "8080"; the brackets stay because IsLoopback compares
  // with them.
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string::npos) return "unterminated [ in the host";
    host = authority.substr(0, close + 1);
    std::string rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return "unexpected text after the host";
      port = rest.substr(1);
      hasPort = true;
    }
  } else if (std::size_t colon = authority.rfind(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    hasPort = true;
  }
  if (host.empty() || host == "[]") return "the address has no host";
  if (hasPort) {
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit) || std::stoi(port) < 1 ||
        std::stoi(port) > 65535)
      return "port \"" + port + "\" is not a number from 1 to 65535";
  }
  if (scheme == "http" && !IsLoopback(host))
    return "plain http is allowed only for loopback hosts (localhost, 127.0.0.0/8, [::1]); use https";
  return std::nullopt;
}

void ZConfigEndpoint::SetCommandLine(const std::string& baseAddress) {
  // An empty address clears the setting. Checking comes before the assignment, so a refused
  // address leaves the previous one in place.
  if (!baseAddress.empty()) {
    if (auto why = Validate(baseAddress)) throw EndpointError("--config-url " + baseAddress + ": " + *why);
  }
  std::lock_guard lock(gMutex);
  gCommandLine = baseAddress;
}

void ZConfigEndpoint::SetSettingsFile(const std::string& path) {
  std::lock_guard lock(gMutex);
  gSettingsFile = path;
}

std::string ZConfigEndpoint::SettingsFile() {
  {
    // The block ends the lock before the default path is built; the returned string is copied
    // while the lock is still held.
    std::lock_guard lock(gMutex);
    if (!gSettingsFile.empty()) return gSettingsFile;
  }
  return (std::filesystem::path(eng::Application::persistentDataPath()) / kDefaultFileName).string();
}

std::optional<ZConfigEndpoint::Choice> ZConfigEndpoint::Resolve() {
  std::optional<Choice> choice;
  {
    std::lock_guard lock(gMutex);
    if (!gCommandLine.empty()) choice = Choice{gCommandLine, "command line"};
  }
  // Sources are consulted only as far as needed: a broken settings file goes unnoticed while the
  // command line or the environment supplies an address.
  if (!choice) {
    const char* env = std::getenv(kEnvironmentVariable);
    // A variable that is set but empty counts as not set.
    if (env && *env) choice = Choice{env, std::string("environment ") + kEnvironmentVariable};
  }
  if (!choice) {
    std::string path = SettingsFile();
    if (auto value = ReadFile(path)) choice = Choice{*value, "file " + path};
  }
  if (choice) {
    // Checked after the choice, so an invalid address throws instead of falling through to the
    // next source.
    if (auto why = Validate(choice->baseAddress))
      throw EndpointError("config gateway address from " + choice->source + " (" + choice->baseAddress + "): " + *why);
  }
  return choice;
}

std::optional<std::string> ZConfigEndpoint::UrlIfSet() {
  auto choice = Resolve();
  if (!choice) return std::nullopt;
  return TrimSlash(choice->baseAddress) + kPath;
}

std::string ZConfigEndpoint::Url() {
  auto url = UrlIfSet();
  if (!url) throw EndpointError(NotSetMessage());
  return *url;
}

std::string ZConfigEndpoint::NotSetMessage() {
  // SettingsFile locks gMutex, which is not recursive, so this must not be called with the mutex
  // held.
  return std::string("no config gateway address is set (use --config-url, ") + kEnvironmentVariable + " or \"" +
         kFileMember + "\" in " + SettingsFile() + ")";
}

// Clears only what the setters stored; the environment variable and the default settings file
// still apply afterwards.
void ZConfigEndpoint::Reset() {
  std::lock_guard lock(gMutex);
  gCommandLine.clear();
  gSettingsFile.clear();
}

}  // namespace Zorvin
