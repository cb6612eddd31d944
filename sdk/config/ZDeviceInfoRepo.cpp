// ZDeviceInfoRepo: desktop facts from the engine's platform facts; the device id made once per
// installation.
#include "sdk/config/ZDeviceInfoRepo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <random>

#include "sdk/config/Sha1.h"
#include "sdk/config/ZConfigCore.h"

namespace Zorvin {
namespace {

struct Facts {
  std::string packageName, gameName, appVersion, deviceName, deviceId, deviceOs, deviceModel, deviceGpu, deviceCpu,
      language;
  std::int32_t screenWidth = 0, screenHeight = 0;
  float screenDpi = 0;
};

std::mutex gDeviceInfoMutex;
std::shared_ptr<const Facts> gFacts;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
  return name;
}

// Last resort when every source failed: a random id in the 36-character GUID form.
std::string RandomId() {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
    id.push_back(kHex[nibble(device)]);
  }
  return id;
}

// The installation's id: made and stored by the first run. A stored value that is not a text or is
// empty would leave every message without a device id, so it is replaced by a new one (logged).
std::string StoredOrNewDeviceId() {
  auto& pool = ZDataPool::Instance();
  try {
    auto [made, id] =
        pool.ComputeIfAbsent<std::string>(ZDeviceInfoRepo::kDeviceIdKey, [] { return ZDeviceInfoRepo::GetDeviceId(); });
    (void)made;
    if (!id.empty()) return id;
    CoreLogger::Instance().Warning(std::string("The stored device id under ") + ZDeviceInfoRepo::kDeviceIdKey +
                                   " is empty; a new one is made");
  } catch (const std::exception& e) {
    CoreLogger::Instance().Warning(std::string("The stored device id under ") + ZDeviceInfoRepo::kDeviceIdKey +
                                   " is unreadable (" + e.what() + "); a new one is made");
  }
  return pool.Compute<std::string>(ZDeviceInfoRepo::kDeviceIdKey, [](bool has, std::string current) {
    return has && !current.empty() ? current : ZDeviceInfoRepo::GetDeviceId();
  });
}

std::shared_ptr<const Facts> Get() {
  {
    std::lock_guard lock(gDeviceInfoMutex);
    if (gFacts) return gFacts;
  }
  ZDeviceInfoRepo::Init();
  std::lock_guard lock(gDeviceInfoMutex);
  return gFacts;
}

}  // namespace

bool ZDeviceInfoRepo::IsUnusableId(const std::string& candidate) {
  return candidate.size() <= 3 || Lower(candidate) == "unknown";
}

std::string ZDeviceInfoRepo::DeviceTypeName() { return "Desktop"; }

std::string ZDeviceInfoRepo::GraphicsDeviceTypeName() {
  return eng::Application::platform().gpu.empty() ? "Null" : "Unknown";
}

std::string ZDeviceInfoRepo::CreateUniqueString() {
  const auto& p = eng::Application::platform();
  return Sha1Hex(p.deviceModel + DeviceTypeName() + p.gpu + GraphicsDeviceTypeName());
}

std::string ZDeviceInfoRepo::GetDeviceId() {
  const auto& p = eng::Application::platform();
  std::string id;
  try {
    // The desktop counterpart of the phone's per-install secure id: the machine identity, salted with
    // the application id so that two games on one machine get different ids, and hashed so the raw
    // identity never leaves the machine. There is no advertising id on desktop.
    if (!IsUnusableId(p.machineId)) id = Sha1Hex(p.applicationId + ":" + p.machineId);
  } catch (const std::exception& e) {
    CoreLogger::Instance().Warning("Device id from the machine identity failed: " + std::string(e.what()));
    id.clear();
  }
  if (IsUnusableId(id)) {
    try {
      id = CreateUniqueString();
    } catch (const std::exception& e) {
      CoreLogger::Instance().Warning("Device id from the device facts failed: " + std::string(e.what()));
      id.clear();
    }
  }
  if (IsUnusableId(id)) id = p.deviceUniqueIdentifier;
  if (IsUnusableId(id)) id = RandomId();
  return id;
}

void ZDeviceInfoRepo::Init() {
  const auto& p = eng::Application::platform();
  auto facts = std::make_shared<Facts>();
  facts->packageName = Lower(p.applicationId);
  facts->gameName = Lower(p.productName);
  facts->appVersion = Lower(p.version);
  facts->deviceName = Lower(HostName());
  facts->deviceOs = Lower(p.os);
  facts->deviceModel = Lower(p.deviceModel);
  facts->screenWidth = p.screenWidth;
  facts->screenHeight = p.screenHeight;
  facts->screenDpi = p.screenDpi;
  facts->deviceGpu = Lower(p.gpu);
  facts->deviceCpu = Lower(p.cpu);
  facts->language = p.systemLanguage.empty() ? "Unknown" : p.systemLanguage;
  facts->deviceId = StoredOrNewDeviceId();
  {
    std::lock_guard lock(gDeviceInfoMutex);
    gFacts = std::move(facts);
  }
  CoreLogger::Instance().Info("ZDeviceInfoRepo init complete");
}

std::string ZDeviceInfoRepo::PackageName() { return Get()->packageName; }
std::string ZDeviceInfoRepo::GameName() { return Get()->gameName; }
std::string ZDeviceInfoRepo::Platform() { return "android"; }
std::string ZDeviceInfoRepo::AppVersion() { return Get()->appVersion; }
std::string ZDeviceInfoRepo::DeviceName() { return Get()->deviceName; }
std::string ZDeviceInfoRepo::DeviceId() { return Get()->deviceId; }
std::string ZDeviceInfoRepo::DeviceOs() { return Get()->deviceOs; }
std::string ZDeviceInfoRepo::DeviceModel() { return Get()->deviceModel; }
std::int32_t ZDeviceInfoRepo::ScreenWidth() { return Get()->screenWidth; }
std::int32_t ZDeviceInfoRepo::ScreenHeight() { return Get()->screenHeight; }
float ZDeviceInfoRepo::ScreenDpi() { return Get()->screenDpi; }
std::string ZDeviceInfoRepo::DeviceGpu() { return Get()->deviceGpu; }
std::string ZDeviceInfoRepo::DeviceCpu() { return Get()->deviceCpu; }
std::string ZDeviceInfoRepo::Language() { return Get()->language; }

void ZDeviceInfoRepo::ResetForTests() {
  std::lock_guard lock(gDeviceInfoMutex);
  gFacts.reset();
}

}  // namespace Zorvin
