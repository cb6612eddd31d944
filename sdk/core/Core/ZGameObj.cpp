// The host object's look-up, its frame event and the stop/continue pairing.
#include "sdk/core/Core/ZGameObj.h"

#include "sdk/core/Utils/ZGenerics.h"
#include "sdk/core/Utils/ZTime.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

// Turns pause, focus and quit notifications into paired stop and continue signals, with gameStop
// as the latch that swallows repeats: a pause followed by a focus loss gives one stop. On a stop
// the event handlers run before the terminal services; on a continue the pioneer services run
// before the event handlers. Instance answers from a cached reference and searches the scene or
// builds the host only when that reference is empty.
ZGameObj* ZGameObj::Instance() {
  if (ZGameObj* cached = _instance.get()) return cached;
  eng::GameObject* host = eng::GameObject::Find(kObjectName);
  if (!host) host = eng::GameObject::Create(kObjectName);
  ZGameObj* component = host->GetComponent<ZGameObj>();
  if (!component) component = host->AddComponent<ZGameObj>();
  component->SetEnabled(true);
  _instance = component;
  // Only root objects can be kept across loads; the host is a root unless a scene placed it under one.
  eng::Transform* root = host->transform();
  while (root->parent()) root = root->parent();
  eng::DontDestroyOnLoad(root->gameObject());
  return component;
}

eng::Component* ZGameObj::AddIfNotExist(std::type_index type) {
  // Compares the exact dynamic type, so a component of a class derived from the requested one does
  // not count as present.
  for (const auto& c : gameObject()->components())
    if (std::type_index(typeid(*c)) == type) return c.get();
  return ZGenerics::AddComponentOfType(type);
}

std::vector<std::shared_ptr<IPioneerService>>& ZGameObj::PioneerServices() {
  if (!pioneerServices)
    pioneerServices =
        std::make_unique<std::vector<std::shared_ptr<IPioneerService>>>(ZGenerics::GetInstances<IPioneerService>());
  return *pioneerServices;
}

std::vector<std::shared_ptr<ITerminalService>>& ZGameObj::TerminalServices() {
  if (!terminalServices)
    terminalServices =
        std::make_unique<std::vector<std::shared_ptr<ITerminalService>>>(ZGenerics::GetInstances<ITerminalService>());
  return *terminalServices;
}

void ZGameObj::CheckGameStop() {
  if (gameStop) return;
  // Set before anything is raised, so a handler that leads back here returns at once instead of
  // starting a second stop.
  gameStop = true;
  CoreLogger::Instance().Info("On Game Stop");
  if (OnGameStop.count() > 0) OnGameStop.Invoke(nullptr, EventArgs::Empty);
  for (auto& service : TerminalServices()) {
    if (!service) continue;
    // Caught per service, so one that throws is logged and the services after it still get their
    // call.
    try {
      service->OnPostStop();
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
  }
}

void ZGameObj::CheckGameContinue() {
  if (!gameStop) return;
  gameStop = false;
  CoreLogger::Instance().Info("On Game Continue");
  for (auto& service : PioneerServices()) {
    if (!service) continue;
    try {
      service->OnPreContinue();
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
  }
  if (OnGameContinue.count() > 0) OnGameContinue.Invoke(nullptr, EventArgs::Empty);
}

void ZGameObj::Awake() {
  ApplicationRunning = true;
  ZTime::PublishEngineTime();
}

void ZGameObj::Update() {
  // Publishes the time before raising the event, so the handlers of this frame run after the
  // update.
  ZTime::PublishEngineTime();
  if (OnUpdate.count() > 0) OnUpdate.Invoke(nullptr, EventArgs::Empty);
}

// The engine only delivers these notifications while the game runs, so every one counts as
// "while playing".
void ZGameObj::OnApplicationPause(bool paused) {
  ZTime::PublishEngineTime();
  if (paused) {
    CheckGameStop();
  } else {
    CheckGameContinue();
  }
}

void ZGameObj::OnApplicationFocus(bool focused) {
  ZTime::PublishEngineTime();
  if (focused) {
    CheckGameContinue();
  } else {
    CheckGameStop();
  }
}

void ZGameObj::OnApplicationQuit() {
  ZTime::PublishEngineTime();
  // Cleared before the stop is raised, so stop handlers can tell a quit from a pause. If the game
  // is already stopped, the call below does nothing.
  ApplicationRunning = false;
  CheckGameStop();
}

}  // namespace Zorvin
