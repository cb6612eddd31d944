// SettingsPanel: the settings screen ("PanelSettings"): music, sound and vibration switches, stored
// and applied at once, the consent choice, and the build's version. Depends on APanel, the feedback
// switches (AudioHandler, VibrationHandler, AudioWrapper), AdService and the consent flow.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// Main thread only.
class SettingsPanel : public APanel {
 public:
  std::string KindName() const override { return "SettingsPanel"; }
  static constexpr const char* kBannerPlacement = "SettingPanel";

  eng::Ref<eng::Text> _version;
  eng::Ref<eng::Toggle> _toggleMusic;
  eng::Ref<eng::Toggle> _toggleAudio;
  eng::Ref<eng::Toggle> _toggleVibration;
  /// Opens the consent form again so the player can change the answer.
  eng::Ref<eng::Button> consentButton;
  eng::Ref<eng::Button> closeButton;

  void Awake() override;
  void Start() override;
  /// The switches take the stored flags (without acting on them), the banner shows, openEvent.
  void OnEnable() override;
  void OnDisable() override;

  /// Tap sound; the music plays again (switched on) or stops (switched off); stored at once.
  void ToggleMusic(bool on);
  void ToggleSFX(bool on);
  /// Turning it on plays a light haptic.
  void ToggleVibration(bool on);
  void ShowBanner();
  void ChangeConsent();
};

}  // namespace Tavro
