// ZConfigEndpoint: the config gateway's base address as a setting (command line, environment, config
// file) and its validation. Depends on the standard library and nlohmann-json.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Zorvin {

/// A base address that is not acceptable; `what()` names the source and the reason.
class EndpointError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where the config gateway lives. Sources, highest precedence first: the command line
/// (`--config-url`, passed in by the program), the environment variable TAVRO_CONFIG_URL, the member
/// "configUrl" of the JSON settings file (by default `<persistent data dir>/sdk.json`). With none
/// of them set there is no gateway: the download goes to the none sender, fails at once without
/// sending anything and the stored config stays (start-up still succeeds).
/// Addresses must be https; plain http is accepted only for loopback hosts (localhost, 127.0.0.0/8,
/// [::1]). All functions are thread-safe.
class ZConfigEndpoint {
 public:
  /// The gateway's request path, appended to the base address.
  static constexpr const char* kPath = "/kapigateway/abtestingservice/sdk-request/get-config";
  static constexpr const char* kEnvironmentVariable = "TAVRO_CONFIG_URL";
  static constexpr const char* kFileMember = "configUrl";
  static constexpr const char* kDefaultFileName = "sdk.json";

  /// Checks a base address; gives the reason it is refused, or none when it is acceptable.
  static std::optional<std::string> Validate(std::string_view baseAddress);
  /// Sets the command-line value (empty clears it). Throws EndpointError when it is refused, so the
  /// program can fail with its usage line.
  static void SetCommandLine(const std::string& baseAddress);
  /// Uses `path` as the settings file instead of the default one (empty: the default).
  static void SetSettingsFile(const std::string& path);
  /// The settings file that is read (the default one under the persistent data directory).
  static std::string SettingsFile();

  /// The chosen base address and a description of its source ("command line", "environment
  /// TAVRO_CONFIG_URL", "file <path>"), or none when no source sets one. Throws EndpointError when
  /// the chosen source holds a refused address or the settings file cannot be read.
  struct Choice {
    std::string baseAddress;
    std::string source;
  };
  static std::optional<Choice> Resolve();
  /// The full request URL (base address without a trailing "/" plus kPath). Throws EndpointError
  /// when no source sets an address or the address is refused.
  static std::string Url();
  /// The same, or none when no source sets an address (still throws EndpointError when refused).
  static std::optional<std::string> UrlIfSet();
  /// Why there is no gateway: the sources that could set one.
  static std::string NotSetMessage();

  /// Forgets the command-line value and the settings-file override (tests).
  static void Reset();
};

}  // namespace Zorvin
