// AudioHandler and VibrationHandler: the user's stored switches for music, sound effects and
// vibration, and the haptic impacts. Depends on GameSaver and engine/audio (haptics).
#pragma once

namespace Tavro {

/// Music and effect switches, stored as "AudioHandler.Music" and "AudioHandler.SFX" (1/0, default
/// on). Main thread only.
class AudioHandler {
 public:
  /// Reads both switches from the stored settings (once at start-up).
  static void InitSettings();
  static bool IsMusicEnabled();
  static bool IsSFXEnabled();
  /// Sets and stores the switch at once.
  static void EnableMusic(bool enabled);
  static void EnableSFX(bool enabled);

 private:
  static inline bool _musicEnabled = true;
  static inline bool _sfxEnabled = true;
};

/// The vibration switch, stored as "VibrationHandler.Vibrate" (1/0, default on). Main thread only.
class VibrationHandler {
 public:
  static void InitSettings();
  static bool IsVibrationEnabled();
  /// Sets and stores the switch; turning it on plays one light impact.
  static void EnableVibration(bool enabled);
  /// One medium impact when vibration is on.
  static void Vibrate();

 private:
  static inline bool _vibrationEnabled = true;
};

}  // namespace Tavro
