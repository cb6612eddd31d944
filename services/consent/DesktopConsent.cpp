// DesktopConsent: the update on a timer, the dialog and its buttons, the stored answer.
#include "services/consent/DesktopConsent.h"

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/UI.h"
#include "services/ServiceHost.h"

namespace Tavro::Services {

namespace {

// Runs the consent flow: an update decides whether the player must be asked, a dialog collects the
// answer, and the stored answer outlives the run. Update requests wait in _updates for a shared
// timer and other replies in _callbacks; the host's Tick drains both, so no callback runs inside
// the call that passed it in. The form-if-required call refuses while _status is Unknown, so an
// update or a stored answer has to come first. A non-empty _formCallback marks the dialog as open.
constexpr double kConsentTimerTolerance = 1e-6;

std::vector<std::string> AllPurposes() {
  std::vector<std::string> out;
  for (const auto& p : DesktopConsent::kPurposes) out.emplace_back(p.key);
  return out;
}

// The stored form: keys a and b give "a,b", no keys give an empty text. StoredChoice splits it
// again, so a key must not contain a comma.
std::string Join(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& k : keys) {
    if (!out.empty()) out += ",";
    out += k;
  }
  return out;
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "UNKNOWN";
    case ConsentStatus::Required:
      return "REQUIRED";
    case ConsentStatus::NotRequired:
      return "NOT_REQUIRED";
    case ConsentStatus::Obtained:
      return "OBTAINED";
  }
  return "UNKNOWN";
}

bool ConsentChoice::Allows(const std::string& purpose) const {
  for (const auto& p : purposes)
    if (p == purpose) return true;
  return false;
}

DesktopConsent::DesktopConsent(ConsentSettings settings)
    : _settings(settings), _status(StoredChoice() ? ConsentStatus::Obtained : ConsentStatus::Unknown) {}

DesktopConsent::~DesktopConsent() {
  if (auto* host = _host.get()) {
    host->tick = nullptr;
    eng::Destroy(host->gameObject());
  }
  if (auto* dialog = _dialog.get()) {
    // The button handlers capture this, as the tick does, and are cut before the dialog goes.
    for (auto* b : dialog->GetComponentsInChildren<eng::Button>(true)) b->onClick.Clear();
    eng::Destroy(dialog);
  }
}

std::optional<ConsentChoice> DesktopConsent::StoredChoice() {
  // The answer key alone decides whether the player answered; a refusal stores it with an empty
  // purpose list, which the loop below reads back as no purposes.
  if (!eng::StoredSettings::HasKey(kAnswerKey)) return std::nullopt;
  ConsentChoice choice;
  choice.answer = eng::StoredSettings::GetString(kAnswerKey);
  std::stringstream list(eng::StoredSettings::GetString(kPurposesKey));
  for (std::string key; std::getline(list, key, ',');)
    if (!key.empty()) choice.purposes.push_back(key);
  return choice;
}

void DesktopConsent::ResetConsentInformation() {
  eng::StoredSettings::DeleteKey(kAnswerKey);
  eng::StoredSettings::DeleteKey(kPurposesKey);
  eng::StoredSettings::Save();
  _status = ConsentStatus::Unknown;
}

bool DesktopConsent::CanRequestAds() const {
  // Obtained means answered, not agreed: after "no_consent" this is true as well.
  return _status == ConsentStatus::Obtained || _status == ConsentStatus::NotRequired;
}

void DesktopConsent::EnsureHost() {
  if (_host || !eng::World::TryCurrent()) return;
  _host = ServiceHost::Create("ConsentService");
  _host->tick = [this](double seconds) { Tick(seconds); };
}

void DesktopConsent::Post(std::function<void()> callback) {
  EnsureHost();
  if (!_host) {
    eng::Debug::LogError("consent: no running world to answer in; the callback is dropped");
    return;
  }
  _callbacks.push_back(std::move(callback));
}

void DesktopConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& /*parameters*/, ConsentCallback onDone) {
  // One answer serves every request made while it is on its way.
  if (_updates.empty()) _updateRemaining = _settings.updateDelay;
  _updates.push_back(std::move(onDone));
  EnsureHost();
}

void DesktopConsent::LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) {
  if (_formCallback) {
    Post([cb = std::move(onDismissed)] {
      if (cb) cb(ConsentError{kErrorFormShowing, "a consent form is already showing"});
    });
    return;
  }
  if (_status == ConsentStatus::Unknown) {
    Post([cb = std::move(onDismissed)] {
      if (cb) cb(ConsentError{kErrorNotUpdated, "consent information is not updated; request an update first"});
    });
    return;
  }
  // Obtained or NotRequired: there is nothing to ask, so success is posted without a dialog.
  if (_status != ConsentStatus::Required) {
    Post([cb = std::move(onDismissed)] {
      if (cb) cb(std::nullopt);
    });
    return;
  }
  OpenDialog(std::move(onDismissed));
}

// No status check, unlike the form-if-required call: the form opens even before an update, and the
// answer then makes the status Obtained.
void DesktopConsent::ShowOptionsForm(ConsentCallback onDismissed) {
  if (_formCallback) {
    Post([cb = std::move(onDismissed)] {
      if (cb) cb(ConsentError{kErrorFormShowing, "a consent form is already showing"});
    });
    return;
  }
  OpenDialog(std::move(onDismissed));
}

bool DesktopConsent::OpenDialog(ConsentCallback onDismissed) {
  auto prefab = eng::World::TryCurrent() ? eng::Resources::Load<eng::Prefab>(kDialogResource) : nullptr;
  if (!prefab) {
    const std::string why = std::string("no consent dialog (resource ") + kDialogResource + ")";
    eng::Debug::LogError("consent: " + why);
    Post([cb = std::move(onDismissed), why] {
      if (cb) cb(ConsentError{kErrorNoDialog, why});
    });
    return false;
  }
  EnsureHost();
  // An empty callback becomes a no-op, because a non-empty _formCallback is what marks the form as
  // open and the closure Answer posts calls it unchecked.
  _formCallback = onDismissed ? std::move(onDismissed) : [](const std::optional<ConsentError>&) {};
  auto* root = eng::Instantiate(prefab);
  eng::DontDestroyOnLoad(root);
  if (auto* canvas = root->GetComponent<eng::Canvas>()) canvas->sortingOrder = kSortingOrder;
  _dialog = root;
  auto* main = root->transform()->Find("Panel/Main");
  auto* options = root->transform()->Find("Panel/Options");
  if (options) options->gameObject()->SetActive(false);
  const auto stored = StoredChoice();
  auto button = [&](const char* path, std::function<void()> onClick) {
    auto* t = root->transform()->Find(path);
    auto* b = t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
    if (b)
      b->onClick.Add(root, std::move(onClick));
    else
      eng::Debug::LogError(std::string("consent: the dialog has no button ") + path);
  };
  button("Panel/Main/Consent", [this] { Answer("consent", AllPurposes()); });
  button("Panel/Main/DoNotConsent", [this] { Answer("no_consent", {}); });
  button("Panel/Main/ManageOptions", [main, options] {
    if (main) main->gameObject()->SetActive(false);
    if (options) options->gameObject()->SetActive(true);
  });
  for (const auto& p : kPurposes) {
    auto* t = options ? options->Find(p.key) : nullptr;
    auto* toggle = t ? t->gameObject()->GetComponent<eng::Toggle>() : nullptr;
    if (!toggle) {
      eng::Debug::LogError(std::string("consent: the dialog has no toggle Panel/Options/") + p.key);
      continue;
    }
    // Changing an answer starts from the stored one; a first answer starts with every purpose off.
    toggle->SetIsOnWithoutNotify(stored && stored->Allows(p.key));
    if (auto* label = t->Find("Label"))
      if (auto* text = label->gameObject()->GetComponent<eng::Text>()) text->text = p.label;
  }
  // The toggles are read at the click, not when the dialog opens, and a missing one counts as not
  // allowed.
  button("Panel/Options/Save", [this, options] {
    std::vector<std::string> allowed;
    for (const auto& p : kPurposes) {
      auto* t = options ? options->Find(p.key) : nullptr;
      auto* toggle = t ? t->gameObject()->GetComponent<eng::Toggle>() : nullptr;
      if (toggle && toggle->isOn()) allowed.emplace_back(p.key);
    }
    Answer("custom", allowed);
  });
  return true;
}

void DesktopConsent::Answer(const std::string& answer, const std::vector<std::string>& purposes) {
  eng::StoredSettings::SetString(kAnswerKey, answer);
  eng::StoredSettings::SetString(kPurposesKey, Join(purposes));
  // The answer is the player's: commit it now rather than at quit, so a crash does not ask again.
  eng::StoredSettings::Save();
  _status = ConsentStatus::Obtained;
  eng::Debug::Log("consent: answer \"" + answer + "\" stored (purposes: " + Join(purposes) + ")");
  auto cb = std::move(_formCallback);
  // A moved-from std::function may still hold something, so the open mark is cleared explicitly;
  // the callback can then open the form again.
  _formCallback = nullptr;
  CloseDialog();
  Post([cb = std::move(cb)] { cb(std::nullopt); });
}

void DesktopConsent::CloseDialog() {
  if (auto* dialog = _dialog.get()) {
    // Hidden first, so it leaves the screen without relying on when Destroy takes effect.
    dialog->SetActive(false);
    eng::Destroy(dialog);
  }
  _dialog.reset();
}

void DesktopConsent::Tick(double seconds) {
  if (!_updates.empty()) {
    _updateRemaining -= seconds;
    // Overshoot fires as well: with 0.01 left, a tick of 0.016 gives -0.006. The tolerance catches
    // a remainder that rounding leaves just above 0.
    if (_updateRemaining <= kConsentTimerTolerance) {
      // Moved out so a callback that asks for a new update starts a fresh timer and queue instead
      // of changing the list being looped over.
      auto waiting = std::move(_updates);
      _updates.clear();
      std::optional<ConsentError> error;
      if (_settings.updateFails) {
        // _status stays as it was: an install already Obtained may go on requesting ads without a
        // network.
        error = ConsentError{kErrorNetwork, "the consent service cannot be reached (no network)"};
      } else if (!_settings.required) {
        _status = ConsentStatus::NotRequired;
      } else {
        // After ResetConsentInformation nothing is stored, so this gives Required.
        _status = StoredChoice() ? ConsentStatus::Obtained : ConsentStatus::Required;
      }
      for (auto& cb : waiting)
        if (cb) cb(error);
    }
  }
  // Indexed, and each callback is moved out before it runs, because it may call Post, which can
  // reallocate _callbacks.
  for (std::size_t i = 0; i < _callbacks.size(); ++i) {
    auto callback = std::move(_callbacks[i]);
    callback();
  }
  _callbacks.clear();
}

}  // namespace Tavro::Services
