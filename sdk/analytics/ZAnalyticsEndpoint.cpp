// ZAnalyticsEndpoint: resolving the analytics base address.
#include "sdk/analytics/ZAnalyticsEndpoint.h"
#include "sdk/core/Data/JsonUtil.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "sdk/config/ZConfigEndpoint.h"

namespace Zorvin {

namespace {
// Guards gCommandLine alone; the environment and the settings file are read without it.
std::mutex gEndpointMutex;
std::string gCommandLine;

// Validates the address as given, then strips every trailing slash. The request paths start with
// "/", so a base ending in "//" loses both and joins "/event-log-v2" with a single slash.
std::string Checked(std::string address, const std::string& source) {
  if (auto why = ZConfigEndpoint::Validate(address))
    throw EndpointError("The analytics address from " + source + " is refused: " + *why);
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

// Resolves afresh on each call, so a changed setting takes effect with the next URL asked for.
// None means that no source is set; a refused address still leaves as an EndpointError.
std::optional<std::string> UrlIfSet(const char* path) {
  auto choice = ZAnalyticsEndpoint::Resolve();
  if (!choice) return std::nullopt;
  return choice->baseAddress + path;
}

// Turns the none of UrlIfSet into an error, for callers that cannot go on without an address.
std::string Url(const char* path) {
  auto url = UrlIfSet(path);
  if (!url) throw EndpointError(ZAnalyticsEndpoint::NotSetMessage());
  return *url;
}
}  // namespace

void ZAnalyticsEndpoint::SetCommandLine(const std::string& baseAddress) {
  // The check runs before the assignment, so a refused address throws and leaves the earlier value
  // in place. Its trimmed result is dropped because Resolve trims again.
  if (!baseAddress.empty()) Checked(baseAddress, "the command line");
  std::lock_guard lock(gEndpointMutex);
  gCommandLine = baseAddress;
}

// The first source that is set decides. If its address is refused the call throws and does not
// fall back to a lower source.
std::optional<ZAnalyticsEndpoint::Choice> ZAnalyticsEndpoint::Resolve() {
  {
    // The inner block releases the lock before the slower environment and file reads.
    std::lock_guard lock(gEndpointMutex);
    if (!gCommandLine.empty()) return Choice{Checked(gCommandLine, "the command line"), "command line"};
  }
  // A variable that exists but is empty counts as unset, and the search moves on to the file.
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
    const std::string source = std::string("environment ") + kEnvironmentVariable;
    return Choice{Checked(env, source), source};
  }
  const std::string file = ZConfigEndpoint::SettingsFile();
  std::ifstream in(file);
  // A file that cannot be opened means no address, whereas one that opens but does not parse
  // raises an error.
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json settings;
  try {
    settings = ParseOutsideJson<nlohmann::json>(text.str());
  } catch (const std::exception& e) {
    throw EndpointError("The settings file " + file + " is not JSON: " + e.what());
  }
  if (!settings.is_object()) throw EndpointError("The settings file " + file + " must hold a JSON object");
  auto it = settings.find(kFileMember);
  // A missing or null member reads as not set; any other type than text is an error, so a mistyped
  // setting does not pass unnoticed.
  if (it == settings.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    throw EndpointError("The settings file " + file + ": \"" + kFileMember + "\" must be a string, found " +
                        it->dump());
  const std::string source = "file " + file;
  return Choice{Checked(it->get<std::string>(), source), source};
}

std::string ZAnalyticsEndpoint::BatchUrl() { return Url(kBatchPath); }
std::string ZAnalyticsEndpoint::SingleUrl() { return Url(kSinglePath); }
std::optional<std::string> ZAnalyticsEndpoint::BatchUrlIfSet() { return UrlIfSet(kBatchPath); }
std::optional<std::string> ZAnalyticsEndpoint::SingleUrlIfSet() { return UrlIfSet(kSinglePath); }

std::string ZAnalyticsEndpoint::NotSetMessage() {
  return std::string("No analytics address is set (--analytics-url, ") + kEnvironmentVariable + " or \"" + kFileMember +
         "\" in " + ZConfigEndpoint::SettingsFile() + ")";
}

void ZAnalyticsEndpoint::Reset() {
  std::lock_guard lock(gEndpointMutex);
  gCommandLine.clear();
}

}  // namespace Zorvin
