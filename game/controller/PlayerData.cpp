// The player and the game data: the chosen skin, the mushroom booster and shots paid per shot.
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/res/Instantiate.h"
#include "game/controller/PlayerController.h"
#include "game/ui/hud/Booster.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"

namespace Tavro {

namespace {
// The booster's mushroom appears this far above the player and falls onto it.
constexpr float kMushroomDropHeight = 5.0f;
}  // namespace

eng::Routine PlayerController::SkinRoutine() {
  GameDataHandler* data = GameDataHandler::Instance();
  // Skins are atlas variants of the same frames: the sheet's texture paths name them. The mesh
  // paths have no counterpart for sprite models and are not read.
  if (const SkinSheet* row = SkinSheet::Find(data->GetCurrentUsingSkin())) {
    if (goShortSkin && !row->textureSmallDir.empty())
      goShortSkin->material().SetTexture(eng::Material::kBaseMap, row->textureSmallDir);
    if (goTallSkin && !row->textureBigDir.empty())
      goTallSkin->material().SetTexture(eng::Material::kBaseMap, row->textureBigDir);
  }
  data->ResetSelectedSkin();
  co_await eng::NextFrame{};
}

void PlayerController::MushroomBooster() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (Booster::usingMushroomForThisLevel && data->IsMushroomAvailable()) {
    data->DecreaseMushroom(1, "MushRoom");
    if (!mushroom) return;
    eng::GameObject* made =
        eng::Instantiate(mushroom, transform()->position() + eng::Vec3(0, kMushroomDropHeight, 0), eng::Quat::Identity());
    if (made)
      if (auto* box = made->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(true);
    return;
  }
  Booster::usingMushroomForThisLevel = false;
}

}  // namespace Tavro

namespace Tavro {

bool PlayerController::CanShoot() {
  GameDataHandler* data = GameDataHandler::Instance();
  if (data->IsFireBallForShooting()) {
    data->DecreaseFireball(1, "Shoot");
    return true;
  }
  if (data->IsCoinAvailableForShooting()) {
    data->DecreaseCoin(data->GetCoinForShooting(), "Shoot");
    data->IncreaseShootingCounter();
    return true;
  }
  return false;
}

}  // namespace Tavro
