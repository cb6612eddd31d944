// ServiceHost: the scene object that gives a desktop stand-in its frames (unscaled clock) and keeps its
// UI across scene loads. Depends on engine/core.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Tavro::Services {

/// Calls `tick` with the frame's unscaled length in every Update, so a stand-in's delays run on the
/// clock that headless runs simulate and that a time scale of 0 does not stop. Main thread only.
class ServiceHost : public eng::Component {
 public:
  std::string KindName() const override { return "ServiceHost"; }
  /// Called once per frame with unscaled seconds; the owner clears it before it goes away.
  std::function<void(double)> tick;
  void Update() override;

  /// Creates a root object named `name` that survives scene loads, with a ServiceHost on it.
  static ServiceHost* Create(const std::string& name);
  /// Keeps the root object `root` (a stand-in's UI) across scene loads and adds a ServiceHost to it.
  static ServiceHost* Attach(eng::GameObject* root);
};

}  // namespace Tavro::Services
