// ZorvinUMP: reset once, update, form, then the mediation start-up.
#include "integrations/consent/ZorvinUMP.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/store/StoredSettings.h"
#include "integrations/consent/ZorvinUMPConfig.h"
#include "services/ServiceSettings.h"
#include "services/consent/DesktopConsent.h"

namespace Zorvin {

namespace {

using Tavro::Services::ConsentError;
using Tavro::Services::ConsentStatusName;
using Tavro::Services::IConsent;

struct FlowState {
  std::unique_ptr<IConsent> consent;
  std::function<void()> onMediationStart;
  std::function<void()> onAdsAllowed;
  int flow = 0;          // number of the newest flow
  bool running = false;  // the newest flow has not run its mediation start-up yet
  int ended = 0;
};

FlowState& State() {
  static FlowState state;
  return state;
}

std::string ErrorText(const ConsentError& error) { return std::to_string(error.code) + ", Message: " + error.message; }

}  // namespace

IConsent& ZorvinUMP::Consent() {
  FlowState& s = State();
  if (!s.consent)
    s.consent = std::make_unique<Tavro::Services::DesktopConsent>(Tavro::Services::ServicesSettings::Load().consent);
  return *s.consent;
}

void ZorvinUMP::UseConsent(std::unique_ptr<IConsent> consent) { State().consent = std::move(consent); }

bool ZorvinUMP::HasConsent() { return State().consent != nullptr; }

bool ZorvinUMP::FlowRunning() { return State().running; }

int ZorvinUMP::FlowsEnded() { return State().ended; }

void ZorvinUMP::ShowConsentForm(std::function<void()> onMediationStart, std::function<void()> onAdsAllowed) {
  FlowState& s = State();
  s.onMediationStart = std::move(onMediationStart);
  s.onAdsAllowed = std::move(onAdsAllowed);
  IConsent& consent = Consent();
  consent.SetCallbacksOnMainThread(true);

  auto config = ZorvinConfig::Instance<ZorvinUMPConfig>();
  if (config->z_reset_cmp && !eng::StoredSettings::HasKey(kResetKey)) {
    eng::Debug::Log("ZorvinUMP > Reset CMP");
    eng::StoredSettings::SetInt(kResetKey, 1);
    // Committed at once: a run that ends before the next save must not reset the answer again.
    eng::StoredSettings::Save();
    consent.ResetConsentInformation();
  }

  // A flow asked for while another runs replaces it: the earlier one's answers are ignored, so the
  // mediation start-up still runs once, from the newest flow.
  if (s.running) eng::Debug::LogWarning("ZorvinUMP > ShowConsentForm while a consent flow is running; it starts again");
  const int flow = ++s.flow;
  s.running = true;
  Tavro::Services::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  eng::Debug::Log(std::string("ZorvinUMP > ShowConsentForm === ConsentStatus: ") +
                  ConsentStatusName(consent.GetConsentStatus()));
  consent.RequestConsentInfoUpdate(
      parameters, [flow](const std::optional<ConsentError>& error) { OnConsentInfoUpdated(flow, error); });
}

void ZorvinUMP::OnConsentInfoUpdated(int flow, const std::optional<ConsentError>& error) {
  if (flow != State().flow || !State().running) return;
  if (error) {
    eng::Debug::LogError("ZorvinUMP > OnConsentInfoUpdated === Error Code: " + ErrorText(*error));
    EndFlow(flow);
    return;
  }
  IConsent& consent = Consent();
  eng::Debug::Log(std::string("ZorvinUMP > OnConsentInfoUpdated === ConsentStatus: ") +
                  ConsentStatusName(consent.GetConsentStatus()));
  consent.LoadAndShowConsentFormIfRequired(
      [flow](const std::optional<ConsentError>& dismissError) { OnFormDismissed(flow, dismissError); });
}

void ZorvinUMP::OnFormDismissed(int flow, const std::optional<ConsentError>& error) {
  if (flow != State().flow || !State().running) return;
  eng::Debug::Log("ZorvinUMP > LoadAndShowConsentFormIfRequired");
  EndFlow(flow);
  if (error) {
    eng::Debug::LogError("ZorvinUMP > LoadAndShowConsentFormIfRequired ===  Error Code: " + ErrorText(*error));
    return;
  }
  if (Consent().CanRequestAds()) {
    eng::Debug::Log("ZorvinUMP > LoadAndShowConsentFormIfRequired === CanRequestAds");
    if (auto allowed = State().onAdsAllowed) allowed();
  }
}

void ZorvinUMP::EndFlow(int flow) {
  FlowState& s = State();
  if (flow != s.flow || !s.running) return;
  s.running = false;
  ++s.ended;
  // A copy: the start-up may start another flow, which replaces the kept callback.
  if (auto start = s.onMediationStart) start();
  OnFlowEnded.Invoke(nullptr, EventArgs::Empty);
}

void ZorvinUMP::ResetForTests() {
  FlowState& s = State();
  s.consent.reset();
  s.onMediationStart = nullptr;
  s.onAdsAllowed = nullptr;
  s.running = false;
  s.ended = 0;
  ++s.flow;  // callbacks of an earlier flow still on their way are ignored
}

}  // namespace Zorvin
