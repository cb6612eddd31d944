// PopupConsent: on the start-up scene's object, hands the end of the consent flow (or a control that
// calls onShowPopupATT) on to the attribution SDK's start. Depends on ZorvinUMP and
// ZorvinAppsFlyerAndAdjust.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Zorvin::Integrations {

/// Survives scene loads. Main thread only.
class PopupConsent : public eng::Component {
 public:
  /// Declared for the ad mediation's start; nothing raises it.
  static inline std::function<void()> OnMediationInitialized;

  /// Keeps the object across scene loads and calls onShowPopupATT when the consent flow ends (at
  /// once when a flow has already ended in this process).
  void OnEnable() override;
  void OnDisable() override;
  /// Starts the attribution SDK (ZorvinAppsFlyerAndAdjust::StartSDK).
  void onShowPopupATT();
  /// Does nothing.
  void InitMediation() {}

 private:
  bool _subscribed = false;
};

}  // namespace Zorvin::Integrations
