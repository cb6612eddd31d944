// ZDeviceInfoRepo: fixed facts about the application and the device, read once at start, and the
// stable device id. Depends on the engine's platform facts, the data pool and Sha1.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Application.h"

namespace Zorvin {

/// Facts about the app and the device (texts lower-cased unless noted). Filled on first use and again
/// by Init() (the start hook before the splash screen) with the same values. Any thread; every
/// accessor gives a copy.
class ZDeviceInfoRepo {
 public:
  /// Data-pool key of the device id (made once per installation).
  static constexpr const char* kDeviceIdKey = "ZDeviceInfoRepo_Device_Id";
  /// The SDK's version.
  static constexpr const char* kSdkCoreVersion = "2.2.4";

  /// Fills every member from the platform facts, makes or reads the device id, and logs
  /// "ZDeviceInfoRepo init complete" on the core log. Main thread (start hook) or first use.
  static void Init();

  /// The application identifier.
  static std::string PackageName();
  /// The product name.
  static std::string GameName();
  /// Always "android": the publisher's servers group desktop players with the phone build.
  static std::string Platform();
  /// The application version (the build's, or --app-version).
  static std::string AppVersion();
  static std::string SdkCoreVersion() { return kSdkCoreVersion; }
  /// The computer's host name.
  static std::string DeviceName();
  /// The stable device id (see GetDeviceId), stored under kDeviceIdKey.
  static std::string DeviceId();
  /// The operating-system description.
  static std::string DeviceOs();
  static std::string DeviceModel();
  /// Screen size in pixels.
  static std::int32_t ScreenWidth();
  static std::int32_t ScreenHeight();
  /// Screen density in dots per inch.
  static float ScreenDpi();
  /// The renderer's graphics device name ("" without a renderer).
  static std::string DeviceGpu();
  static std::string DeviceCpu();
  /// The system language's English name ("English", ...; "Unknown" when unset), not lower-cased.
  static std::string Language();

  /// A new device id for this installation: the machine identity salted with the application id and
  /// hashed (SHA-1, never the raw identity); else CreateUniqueString(); else the engine's device
  /// identifier; else a random id. Never empty. Any thread.
  static std::string GetDeviceId();
  /// Lower-case hex SHA-1 of device model + device type name + graphics device name + graphics
  /// device type name, with no separators. Any thread.
  static std::string CreateUniqueString();
  /// Whether a candidate id is unusable: empty, "unknown" in any case, or 3 characters or shorter.
  static bool IsUnusableId(const std::string& candidate);
  /// The device type name of this platform ("Desktop").
  static std::string DeviceTypeName();
  /// The graphics device type name: "Null" without a renderer, else "Unknown" (the platform facts do
  /// not say which graphics interface the renderer uses).
  static std::string GraphicsDeviceTypeName();

  /// Forgets the facts, so the next use reads them again (tests).
  static void ResetForTests();
};

}  // namespace Zorvin
