// ZConfigInit: the start-up download and its state changes under the config lock.
#include "sdk/config/ZConfigInit.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "sdk/config/ConfigRequest.h"
#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZorvinConfig.h"

namespace Zorvin {

std::shared_ptr<IStepRoutine> ZConfigInit::Init() {
  // Without a gateway nothing is sent and the download fails at once: decided here on the main
  // thread, so the start-up's outcome does not depend on when a worker runs (headless dumps).
  if (!ZConfigEndpoint::UrlIfSet()) {
    UpdateFromWeb();
    return MakeRoutine([]() -> std::optional<StepValue> { return std::nullopt; });
  }
  auto action = std::make_shared<UnitAction>([] { UpdateFromWeb(); });
  action->Schedule();
  return MakeRoutine([action]() -> std::optional<StepValue> {
    if (action->Done()) return std::nullopt;
    return StepValue{};
  });
}

void ZConfigInit::UpdateFromWeb() {
  try {
    const ConfigRequest request = ConfigRequest::FromRepositories();
    {
      std::lock_guard lock(ZorvinConfig::Locker());
      ZorvinConfig::SetUpdateFromNet(ExecState::Processing);
    }
    ConfigResponse response = request.Connect();
    // A value that a typed record cannot read would reset that record to its defaults; refuse the
    // whole answer instead, so the stored config and the records stay as they were.
    ZorvinConfig::ValidateAgainstRegistered(response.configs ? *response.configs : OrderedJson::object());
    {
      std::lock_guard lock(ZorvinConfig::Locker());
      ZorvinConfig::ClearAbTestString();
      ZorvinConfig::SetUpdateFromNet(ExecState::Succeed);
      ZConfigRepo::Save(response);
      ZorvinConfig::Cache().Clear();
    }
    auto raise = std::make_shared<MainThreadAction>([] {
      auto& event = ZorvinConfig::OnUpdateFromNet();
      if (event.count() > 0) event.Invoke(nullptr, EventArgs::Empty);
    });
    raise->Schedule();
  } catch (const EndpointError& e) {
    // No gateway is the documented offline set-up (a headless run, a player's first start without
    // a network setting): the stored config is used. Noted in the log, not raised as an error.
    eng::Debug::Log(std::string("ZConfigInit: ") + e.what() + "; the stored config is used");
    std::lock_guard lock(ZorvinConfig::Locker());
    ZorvinConfig::SetUpdateFromNet(ExecState::Failed);
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
    std::lock_guard lock(ZorvinConfig::Locker());
    ZorvinConfig::SetUpdateFromNet(ExecState::Failed);
  }
}

void ZConfigInit::RegisterWithSdk() {
  ZGenerics::Register<ZConfigInit, IZInit>(kTypeName);
  eng::Application::RegisterStartHook(eng::StartStage::BeforeSplashScreen, [] { ZDeviceInfoRepo::Init(); });
}

}  // namespace Zorvin
