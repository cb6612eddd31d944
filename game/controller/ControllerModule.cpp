// Component kinds of the player character for prefabs and maps, and the player's dump section.
#include "game/controller/ControllerModule.h"

#include <cmath>

#include "engine/core/Diagnostics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/res/ComponentRegistry.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/HandEquipment.h"
#include "game/controller/InputSystem.h"
#include "game/controller/Magnet.h"
#include "game/controller/PhysicHelper.h"
#include "game/controller/PlayerController.h"
#include "game/controller/TouchButtonsFade.h"
#include "game/controller/UnderWaterMovement.h"
#include "game/ui/hud/GameMenu.h"
#include "game/ui/hud/GodLikeUI.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

// Pairs strings with C++ enum values, component kinds and member pointers, then adds a JSON
// snapshot of the player to the diagnostics. The registration half names members without reading
// or creating a component, so starting values stay in the class declarations. The snapshot half
// goes the other way: it looks up a live PlayerController when its lambda runs and reads the state
// through that object and its Controller2DHelper. The two functions share no state.
void RegisterControllerKinds() {
  using eng::ComponentRegistry;
  // Renaming an enumerator leaves its string as it is, and a value added to InputType has no name
  // here until a pair is added.
  ComponentRegistry::RegisterEnum<InputType>({{"Jump", InputType::Jump},
                                              {"MoveLeft", InputType::MoveLeft},
                                              {"MoveRight", InputType::MoveRight},
                                              {"GoDown", InputType::GoDown},
                                              {"Shoot", InputType::Shoot},
                                              {"Punch", InputType::Punch}});
  ComponentRegistry::Register<TouchButtonsFade>("TouchButtonsFade")
      .Field("fadeTime", &TouchButtonsFade::fadeTime)
      .Field("fadedAlpha", &TouchButtonsFade::fadedAlpha)
      .Field("companions", &TouchButtonsFade::companions)
      .Field("overPlayerAlpha", &TouchButtonsFade::overPlayerAlpha);
  ComponentRegistry::Register<InputComponent>("InputComponent")
      .Field("type", &InputComponent::type)
      .Field("holdable", &InputComponent::holdable);
  // Registered without fields, like PhysicHelper below, so this table offers no member of either
  // to set. GroundMovement reaches both through their Instance() calls.
  ComponentRegistry::Register<InputSystem>("InputSystem");
  ComponentRegistry::Register<PhysicHelper>("PhysicHelper");
  // Only the ray settings and two references are listed. The rigid body, ray spacings and contact
  // flags are private working state of the helper and stay out of the table.
  ComponentRegistry::Register<Controller2DHelper>("Controller2DHelper")
      .Field("playerController", &Controller2DHelper::playerController)
      .Field("groundedLayerMask", &Controller2DHelper::groundedLayerMask)
      .Field("totalHorizontalRay", &Controller2DHelper::totalHorizontalRay)
      .Field("totalVerticalRay", &Controller2DHelper::totalVerticalRay)
      .Field("boxCollider", &Controller2DHelper::boxCollider)
      .Field("skinWidth", &Controller2DHelper::skinWidth);
  // GroundMovement::Awake overwrites `gravity` with the player's value, so the one to tune is
  // PlayerController's. The public `countdownTime` and `_movement` are running state and are not
  // listed.
  ComponentRegistry::Register<GroundMovement>("GroundMovement")
      .Field("gravity", &GroundMovement::gravity)
      .Field("speed", &GroundMovement::speed)
      .Field("rotateSpeed", &GroundMovement::rotateSpeed)
      .Field("jumpSpeed", &GroundMovement::jumpSpeed)
      .Field("jumpSpeedReduction", &GroundMovement::jumpSpeedReduction)
      .Field("groundSticking", &GroundMovement::groundSticking)
      .Field("limitFallingSpeed", &GroundMovement::limitFallingSpeed)
      .Field("airborneHorizontalSpeedLv", &GroundMovement::airborneHorizontalSpeedLv)
      .Field("semiGroundedRaycast", &GroundMovement::semiGroundedRaycast)
      .Field("fixedTimeRotation", &GroundMovement::fixedTimeRotation);
  // Keys repeat the member spelling letter for letter, as in waterVeticalSpeed here and shortOffet
  // below. Changing a key alone would cut it off from data that uses the present one.
  ComponentRegistry::Register<UnderWaterMovement>("UnderWaterMovement")
      .Field("waterGravity", &UnderWaterMovement::waterGravity)
      .Field("waterHorizontalSpeed", &UnderWaterMovement::waterHorizontalSpeed)
      .Field("waterVeticalSpeed", &UnderWaterMovement::waterVeticalSpeed)
      .Field("waterRotateSpeed", &UnderWaterMovement::waterRotateSpeed)
      .Field("waterSwingSpeed", &UnderWaterMovement::waterSwingSpeed)
      .Field("gravity", &UnderWaterMovement::gravity)
      .Field("facingRightScale", &UnderWaterMovement::facingRightScale)
      .Field("facingLeftScale", &UnderWaterMovement::facingLeftScale);
  // GroundMovement::Awake copies goRotate, body, controller2DHelper, animator, inputAcceleration,
  // animTranslationSpeed and gravity from here, so a later change to one of these numbers does not
  // reach land movement by itself.
  ComponentRegistry::Register<PlayerController>("PlayerController")
      .Field("goRotate", &PlayerController::goRotate)
      .Field("body", &PlayerController::body)
      .Field("controller2DHelper", &PlayerController::controller2DHelper)
      .Field("animator", &PlayerController::animator)
      .Field("inputAcceleration", &PlayerController::inputAcceleration)
      .Field("animTranslationSpeed", &PlayerController::animTranslationSpeed)
      .Field("gravity", &PlayerController::gravity)
      .Field("goShortRig", &PlayerController::goShortRig)
      .Field("goShortMesh", &PlayerController::goShortMesh)
      .Field("goTallRig", &PlayerController::goTallRig)
      .Field("goTallMesh", &PlayerController::goTallMesh)
      .Field("goShortSkin", &PlayerController::goShortSkin)
      .Field("goTallSkin", &PlayerController::goTallSkin)
      .Field("fireball", &PlayerController::fireball)
      .Field("spawnBulletPoint", &PlayerController::spawnBulletPoint)
      .Field("bubbleBreathing", &PlayerController::bubbleBreathing)
      .Field("movingFX", &PlayerController::movingFX)
      .Field("godlikeFX", &PlayerController::godlikeFX)
      .Field("mushroom", &PlayerController::mushroom)
      .Field("limitFallingY", &PlayerController::limitFallingY)
      .Field("powerUpSpeed", &PlayerController::powerUpSpeed)
      .Field("handEquipment", &PlayerController::handEquipment)
      .Field("magnet", &PlayerController::magnet)
      .Field("tallOffset", &PlayerController::tallOffset)
      .Field("tallSize", &PlayerController::tallSize)
      .Field("shortOffet", &PlayerController::shortOffet)
      .Field("shortSize", &PlayerController::shortSize);
  // A hand has no settings of its own: distance, time and direction arrive with each Punch call
  // from HandEquipment.
  ComponentRegistry::Register<Hand>("Hand");
  // Distance and time together set the fist's speed: the defaults give 5 / 0.2 = 25 units/s. The
  // alternation flag is not listed; it starts false, so the right hand punches first.
  ComponentRegistry::Register<HandEquipment>("HandEquipment")
      .Field("rotation", &HandEquipment::rotation)
      .Field("leftHand", &HandEquipment::leftHand)
      .Field("rightHand", &HandEquipment::rightHand)
      .Field("punchDistance", &HandEquipment::punchDistance)
      .Field("punchTime", &HandEquipment::punchTime);
  ComponentRegistry::Register<Magnet>("Magnet").Field("radius", &Magnet::radius);
  ComponentRegistry::Register<APanel>("APanel");
  // The one kind here that names a base, APanel, which is registered just above it.
  ComponentRegistry::Register<GodLikeUI>("GodLikeUI").Base<APanel>().Field("textTime", &GodLikeUI::textTime);
  ComponentRegistry::Register<PanelManager>("PanelManager");
  ComponentRegistry::Register<GameMenu>("GameMenu").Field("payToShoot", &GameMenu::payToShoot);
}

namespace {
// Widening to double before scaling keeps float noise out of the dump: 0.1f, which is about
// 0.100000001 as a double, comes out as 0.1, and 1.23456f as 1.2346. Halves round away from zero.
double Round4(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }
}  // namespace

void RegisterControllerDiagnostics() {
  // The lambda captures nothing and searches again on each run, so it never holds a pointer to a
  // player that has since been destroyed.
  eng::Diagnostics::RegisterSection("player", []() -> nlohmann::json {
    PlayerController* player = eng::FindObjectOfType<PlayerController>(true);
    // The explicit json return type turns this nullptr into a JSON null; without it the two return
    // statements would have different types and the lambda would not compile.
    if (!player) return nullptr;
    const eng::Vec3 p = player->transform()->position();
    nlohmann::json out;
    out["position"] = {Round4(p.x), Round4(p.y), Round4(p.z)};
    out["_level"] = player->level();
    out["IsGodLike"] = player->IsGodLike();
    // An unset helper reference gives false instead of a null dereference, so false can also mean
    // that there is no helper.
    out["grounded"] = player->controller2DHelper && player->controller2DHelper->IsGrounded();
    // Derived from the level, not from a flag of its own: level 1 reads as alive, level 0 as dead.
    out["alive"] = player->level() > 0;
    out["active"] = player->gameObject()->activeInHierarchy();
    return out;
  });
}

}  // namespace Tavro
