// ZGameObj: the SDK's host component on the persistent scene object "Zorvin". It turns the engine's
// frame and the application's pause, focus and quit notifications into the SDK's events.
// Depends on engine/core and the SDK's service interfaces.
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "sdk/core/Core/IZInit.h"
#include "sdk/core/Core/ZEvent.h"

namespace Zorvin {

/// The SDK host component. Everything here runs on the main thread.
class ZGameObj : public eng::Component {
 public:
  /// Name of the host scene object.
  static constexpr const char* kObjectName = "Zorvin";

  /// The host component: on first use (or after it was destroyed) finds the scene object "Zorvin"
  /// or creates it, takes its ZGameObj (adding one when absent), enables it and keeps the object
  /// across scene loads. Needs a current eng::World.
  static ZGameObj* Instance();

  /// The component of kind T on the host object, added when absent.
  template <class T>
  T* AddIfNotExist() {
    if (T* existing = gameObject()->GetComponent<T>()) return existing;
    return gameObject()->AddComponent<T>();
  }
  /// The component of a kind registered with ZGenerics, added when absent; null for other types.
  eng::Component* AddIfNotExist(std::type_index type);

  /// The services told on continue, found through ZGenerics on first read and kept.
  std::vector<std::shared_ptr<IPioneerService>>& PioneerServices();
  /// The services told on stop, found through ZGenerics on first read and kept.
  std::vector<std::shared_ptr<ITerminalService>>& TerminalServices();

  /// Stops the game once: sets gameStop, logs "On Game Stop", raises OnGameStop, then calls
  /// OnPostStop on every terminal service in order. Nothing when already stopped.
  void CheckGameStop();
  /// Continues once: clears gameStop, logs "On Game Continue", calls OnPreContinue on every pioneer
  /// service in order, then raises OnGameContinue. Nothing when not stopped.
  void CheckGameContinue();

  /// True between a stop and the next continue.
  bool gameStop = false;
  /// The lists behind PioneerServices / TerminalServices (null until first read).
  std::unique_ptr<std::vector<std::shared_ptr<IPioneerService>>> pioneerServices;
  std::unique_ptr<std::vector<std::shared_ptr<ITerminalService>>> terminalServices;

  /// Set when the host component is activated, cleared when the application quits.
  static inline bool ApplicationRunning = false;
  /// Raised when the game stops (pause or focus loss while playing, quit).
  static inline ZEvent OnGameStop;
  /// Raised when the game continues after a stop (resume or focus gain).
  static inline ZEvent OnGameContinue;
  /// Raised every frame.
  static inline ZEvent OnUpdate;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  std::string KindName() const override { return "ZGameObj"; }

 private:
  static inline eng::Ref<ZGameObj> _instance;
};

}  // namespace Zorvin
