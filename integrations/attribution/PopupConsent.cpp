// PopupConsent: the end of the consent flow starts the attribution SDK.
#include "integrations/attribution/PopupConsent.h"

#include "engine/core/GameObject.h"
#include "integrations/attribution/ZorvinAppsFlyerAndAdjust.h"
#include "integrations/consent/ZorvinUMP.h"

namespace Zorvin::Integrations {

void PopupConsent::OnEnable() {
  eng::DontDestroyOnLoad(gameObject());
  // OnEnable runs on each activation; the flag keeps the handler from being added twice.
  if (!_subscribed) {
    _subscribed = true;
    ZorvinUMP::OnFlowEnded.Add(this, [this](const void*, const EventArgs&) {
      // The handler stays subscribed while the component is disabled, so it checks the state
      // itself.
      if (isActiveAndEnabled()) onShowPopupATT();
    });
  }
  // Covers a flow that ended before the subscription, whose event this component missed.
  if (ZorvinUMP::FlowsEnded() > 0) onShowPopupATT();
}

void PopupConsent::OnDisable() {}

void PopupConsent::onShowPopupATT() { ZorvinAppsFlyerAndAdjust::StartSDK(); }

}  // namespace Zorvin::Integrations
