// The settings screen.
#include "game/ui/menus/SettingsPanel.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/data/GameSaver.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/hud/AdService.h"
#include "integrations/consent/ZorvinUMP.h"

namespace Tavro {

namespace {
// The toggles call this after acting on the switch, so the flush comes after the change. A failed
// flush is only logged; the switch stays as the player set it.
void CommitSettings() {
  if (!GameSaver::Flush()) eng::Debug::LogError("SettingsPanel: the switches could not be stored");
}
}  // namespace

void SettingsPanel::Awake() {
  if (_toggleMusic) _toggleMusic->onValueChanged.Add(this, [this](bool on) { ToggleMusic(on); });
  if (_toggleAudio) _toggleAudio->onValueChanged.Add(this, [this](bool on) { ToggleSFX(on); });
  if (_toggleVibration) _toggleVibration->onValueChanged.Add(this, [this](bool on) { ToggleVibration(on); });
  if (consentButton) consentButton->onClick.Add(this, [this] { ChangeConsent(); });
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
      Close();
    });
}

void SettingsPanel::Start() {
  if (_version) _version->SetText("VERSION: " + eng::Application::platform().version);
}

// The flags are read afresh at each opening. Setting the toggles without notifying matters: a
// notifying set could run ToggleMusic and its siblings, playing the tap, restarting or stopping
// the music and storing again just because the screen opened.
void SettingsPanel::OnEnable() {
  if (_toggleMusic) _toggleMusic->SetIsOnWithoutNotify(AudioHandler::IsMusicEnabled());
  if (_toggleAudio) _toggleAudio->SetIsOnWithoutNotify(AudioHandler::IsSFXEnabled());
  if (_toggleVibration) _toggleVibration->SetIsOnWithoutNotify(VibrationHandler::IsVibrationEnabled());
  ShowBanner();
  APanel::OnEnable();
}

void SettingsPanel::OnDisable() { AdService::Current().HideBanner(); }

void SettingsPanel::ShowBanner() { AdService::Current().ShowBanner(kBannerPlacement); }

void SettingsPanel::ToggleMusic(bool on) {
  AudioWrapper* audio = AudioWrapper::TryInstance();
  if (audio) audio->PlaySFX(SFX::Tap);
  // With a player, the music itself is restarted or stopped; without one, only the flag is
  // written. Both paths end in the same commit.
  if (audio) {
    if (on)
      audio->ReplayMusic();
    else
      audio->StopMusic();
  } else {
    AudioHandler::EnableMusic(on);  // no player in this scene: the switch still holds
  }
  CommitSettings();
}

void SettingsPanel::ToggleSFX(bool on) {
  AudioHandler::EnableSFX(on);
  CommitSettings();
}

void SettingsPanel::ToggleVibration(bool on) {
  VibrationHandler::EnableVibration(on);
  CommitSettings();
}

void SettingsPanel::ChangeConsent() {
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(SFX::Tap);
  // The callback captures nothing of the panel, so it does not depend on the panel still being
  // there. An error only leaves a warning.
  Zorvin::ZorvinUMP::Consent().ShowOptionsForm([](const auto& error) {
    if (error) eng::Debug::LogWarning("SettingsPanel: the consent form did not open: " + error->message);
  });
}

}  // namespace Tavro
