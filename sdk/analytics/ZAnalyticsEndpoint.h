// ZAnalyticsEndpoint: the analytics endpoint's base address as a setting (command line, environment,
// settings file), and the two request paths. Depends on sdk/config's endpoint rules.
#pragma once

#include <optional>
#include <string>

namespace Zorvin {

/// Where analytics go. Sources, highest precedence first: the command line (`--analytics-url`, passed
/// in by the program), the environment variable TAVRO_ANALYTICS_URL, the member "analyticsUrl" of the
/// SDK settings file (the config gateway's file, by default `<persistent data dir>/sdk.json`). With
/// none set, posts go to the none sender: nothing is sent and the messages stay queued. Addresses must be https; plain
/// http is accepted only for loopback hosts. Any thread.
class ZAnalyticsEndpoint {
 public:
  static constexpr const char* kBatchPath = "/batch/event-log-v2";
  static constexpr const char* kSinglePath = "/event-log-v2";
  static constexpr const char* kEnvironmentVariable = "TAVRO_ANALYTICS_URL";
  static constexpr const char* kFileMember = "analyticsUrl";

  /// Sets the command-line value (empty clears it); throws EndpointError when it is refused.
  static void SetCommandLine(const std::string& baseAddress);
  /// The chosen base address (without a trailing "/") and its source, or none when nothing sets one.
  /// Throws EndpointError when the chosen source holds a refused address or the file cannot be read.
  struct Choice {
    std::string baseAddress;
    std::string source;
  };
  static std::optional<Choice> Resolve();
  /// The batch and single URLs; throw EndpointError when no address is set or it is refused.
  static std::string BatchUrl();
  static std::string SingleUrl();
  /// The same, or none when no address is set (still throw EndpointError when it is refused).
  static std::optional<std::string> BatchUrlIfSet();
  static std::optional<std::string> SingleUrlIfSet();
  /// Why there is no address: the sources that could set one.
  static std::string NotSetMessage();
  /// Forgets the command-line value (tests).
  static void Reset();
};

}  // namespace Zorvin
