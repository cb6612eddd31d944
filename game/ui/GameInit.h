// GameInit: the first scene's start-up — design sheets, frame rate, the feedback switches, the
// effect templates, the debug-log switch and the social SDK. Depends on game/data and services.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Tavro {

/// Runs once per process: the sheets are filed on the first Awake, the rest before the first frame.
/// A sheet file that cannot be read is a start-up error (ThrowIfStartUpFailed).
class GameInit : public eng::Component {
 public:
  std::string KindName() const override { return "GameInit"; }
  /// Files the design sheets of `_set` (once per process).
  void Awake() override;
  /// In order: frame rate, audio and vibration switches, effect templates, debug log off, social SDK.
  /// Then, a frame later, unless the run has already gone on to another scene (a level, a map or a
  /// scene asked for on the command line), loads `_nextScene`.
  void Start() override;

  /// Resource path of the design-sheet asset.
  std::string _set = "Sheets/DesignSheets";
  /// Frame rate the program aims for; -1 follows the display's refresh rate.
  int targetFrameRate = -1;
  /// The scene the first scene leads on to ("Loading", which loads the menu); empty stays here.
  std::string _nextScene = "Loading";

  /// Whether the sheets have been filed in this process.
  static bool SheetsLoaded();
  /// Throws the design-sheet error (an eng::AssetError naming file, sheet and record, and key) when
  /// the sheets could not be read or filed. Run by the program once the first scene is loaded (a
  /// start hook of the feedback module), so a broken sheet file stops the start-up with its message.
  static void ThrowIfStartUpFailed();
  /// Forgets the once-per-process state (tests).
  static void ResetForTests();

 private:
  eng::Routine LeadOn();
};

}  // namespace Tavro
