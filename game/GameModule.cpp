// Registration of every game folder's component kinds and dump sections.
#include "game/GameModule.h"

#include "game/ads/AdsManager.h"
#include "game/controller/ControllerModule.h"
#include "game/data/DataModule.h"
#include "game/enemies/EnemiesModule.h"
#include "game/ui/UiModule.h"
#include "game/ui/feedback/MaterialLooks.h"
#include "game/ui/hud/HudModule.h"
#include "game/ui/menus/MenusModule.h"
#include "game/world/WorldModule.h"

namespace Tavro {

void RegisterGame() {
  // Every registration below is safe to repeat; dump sections belong to the current World.
  RegisterFeedbackKinds();
  RegisterMaterialLooks();
  RegisterDataKinds();
  RegisterControllerKinds();
  RegisterControllerDiagnostics();
  RegisterHudKinds();
  RegisterHudDiagnostics();
  RegisterMenuKinds();
  RegisterWorldKinds();
  RegisterWorldDiagnostics();
  RegisterEnemyKinds();
  RegisterAdsKinds();
  RegisterAdsDiagnostics();
}

}  // namespace Tavro
