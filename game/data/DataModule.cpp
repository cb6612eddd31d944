// Registration of the game-data components and the "gameData" dump section.
#include "game/data/DataModule.h"

#include "engine/core/Diagnostics.h"
#include "engine/res/ComponentRegistry.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"

namespace Tavro {

// May be called repeatedly: the lookup skips a kind that is already registered, while the dump
// section is registered on each call.
void RegisterDataKinds() {
  if (!eng::ComponentRegistry::Find("GameDataHandler")) {
    eng::ComponentRegistry::Register<GameDataHandler>("GameDataHandler")
        .Field("TemporarySkin", &GameDataHandler::TemporarySkin)
        .Field("SelectedSkin", &GameDataHandler::SelectedSkin);
  }
  // Captures nothing and looks the handler up at each dump, so it holds no pointer that could
  // outlive the handler.
  eng::Diagnostics::RegisterSection("gameData", []() -> nlohmann::json {
    // Tested before Instance is asked for, and gives a JSON null instead of an object of zeros.
    if (!GameDataHandler::HasInstance()) return nullptr;
    GameDataHandler* h = GameDataHandler::Instance();
    nlohmann::json out = nlohmann::json::object();
    // While this is false the skin and gift values may not have been read from the store yet.
    out["loaded"] = h->IsLoaded();
    out["coin"] = h->GetCoin();
    out["fireball"] = h->GetBomb();
    out["mushroom"] = h->GetMushroom();
    out["currentLevel"] = h->GetCurrentLevel();
    out["highestLevel"] = h->GetHighestLevel();
    out["totalStars"] = h->GetTotalStarsReached();
    out["currentSkin"] = h->GetCurrentSkin();
    out["currentGift"] = h->GetCurrentGift();
    // Counts come from the static sheet tables, not the handler; 0 means no record of that sheet
    // is filed.
    out["sheets"] = {{"Skin", SkinSheet::GetDictionary().size()},
                     {"Shop", ShopSheet::GetDictionary().size()},
                     {"LuckyWheel", LuckyWheelSheet::GetDictionary().size()},
                     {"Booster", BoosterSheet::GetDictionary().size()},
                     {"Gift", GiftSheet::GetDictionary().size()}};
    return out;
  });
}

}  // namespace Tavro
