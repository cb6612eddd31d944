// PlayerController: the player character of a level — power level (small, tall), invincibility, hits,
// death and revival, trigger volumes by tag, shooting paid per shot, pipes, equipment, the skin, and
// the six static events the HUD listens to. Depends on the movements, the raycast body and the engine.
// One class, its code grouped by responsibility:
//   PlayerController.cpp  life cycle, movement hand-off, the skin, shots, equipment and pipes
//   PlayerForms.cpp       forms and power-ups: small and tall, the blink, invincibility, the mushroom booster
//   PlayerDeath.cpp       hits, death and revival
//   PlayerTriggers.cpp    the trigger volumes by tag, and the level end at the flag pole and the castle
#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Prefab.h"
#include "game/Tuning.h"

namespace Tavro {

class Controller2DHelper;
class GroundMovement;
class UnderWaterMovement;
class HandEquipment;
class Magnet;
class GodLikeUI;
class TranportPipe;
class Flag;

/// The player. Moves only through `Move` (called by the active movement every physics step). Other
/// parts call Upgrade / TransformGod (pickups), Dead (hazards, enemies), ForceDead, Teleport and
/// KeepingState (pipes), Revive (the revive offer) and read IsGodLike, IsSupper, DeadCooldown,
/// CanRevive and goRotate (the facing: local scale z > 0 faces right). Main thread only.
class PlayerController : public eng::Component {
 public:
  std::string KindName() const override { return "PlayerController"; }

  /// Raised at the end of the death routine, or at once for a fall out of the level.
  inline static eng::Event<> OnPlayerDead{"PlayerController.OnPlayerDead"};
  /// Raised by Upgrade with the player's position.
  inline static eng::Event<eng::Vec3> OnEatMushRoom{"PlayerController.OnEatMushRoom"};
  /// Raised 0.5 s after the castle is reached.
  inline static eng::Event<> OnFinishGame{"PlayerController.OnFinishGame"};
  /// Raised by enemies when they die, with their position.
  inline static eng::Event<eng::Vec3> OnKillEnemy{"PlayerController.OnKillEnemy"};
  /// Raised by bosses when they die, with their position and points.
  inline static eng::Event<eng::Vec3, int> OnKillBoss{"PlayerController.OnKillBoss"};
  /// Raised by the fixed star pickup with its position.
  inline static eng::Event<eng::Vec3> OnEatStar{"PlayerController.OnEatStar"};

  // ---- editor-set ----
  /// The facing object (local scale z > 0: facing right).
  eng::Ref<eng::GameObject> goRotate;
  eng::Ref<eng::Rigidbody2D> body;
  eng::Ref<Controller2DHelper> controller2DHelper;
  eng::Ref<eng::Animator> animator;
  /// Input ramp per physics step, copied by the movements.
  float inputAcceleration = 0.02f;
  /// Run animation factor, copied by the movements.
  float animTranslationSpeed = 2.0f;
  /// Downward acceleration on land, units/s^2, copied by the land movement.
  float gravity = 35.0f;
  eng::Ref<eng::GameObject> goShortRig, goShortMesh, goTallRig, goTallMesh;
  /// The renderers that take the chosen skin.
  eng::Ref<eng::SpriteRenderer> goShortSkin, goTallSkin;
  /// Fireball template (taken from the object pool).
  std::shared_ptr<eng::Prefab> fireball;
  eng::Ref<eng::GameObject> spawnBulletPoint;
  eng::Ref<eng::GameObject> bubbleBreathing;
  eng::Ref<eng::GameObject> movingFX;
  eng::Ref<eng::GameObject> godlikeFX;
  /// Mushroom dropped by the mushroom booster.
  std::shared_ptr<eng::Prefab> mushroom;
  /// World height below which the player dies (the level's fall line).
  float limitFallingY = Tuning::kFallLineY;
  /// Horizontal speed factor and animation speed while invincible.
  float powerUpSpeed = 2.0f;
  eng::Ref<HandEquipment> handEquipment;
  eng::Ref<Magnet> magnet;
  eng::Vec2 tallOffset{0.0f, 0.578f}, tallSize{0.65f, 1.913f};
  eng::Vec2 shortOffet{0.0f, 0.41f}, shortSize{0.6f, 1.576f};

  /// Seconds between blink toggles.
  static constexpr float kFlashWait = 0.067f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

  /// Hands a velocity (units/s) to the raycast body; x is multiplied by powerUpSpeed while invincible.
  void Move(eng::Vec2 velocity);
  /// Become tall (mushroom, flower, hand item, gifts); `canShoot` is not used.
  void Upgrade(bool canShoot);
  /// Start or extend invincibility: 25 s, or 15 s for the ad reward.
  void TransformGod(bool isAds);
  /// A hit: tall shrinks, small dies; ignored during the cool-down.
  void Dead();
  /// Die at once whatever the level or cool-down; `falling` skips the death animation.
  void ForceDead(bool falling);
  /// Back at the last checkpoint (the level's start point before the first), small and blinking.
  void Revive();
  bool CanRevive() const { return _canRevive; }
  bool IsSupper() const { return _level > 1; }
  bool DeadCooldown() const { return deadCooldown; }
  bool IsGodLike() const { return _isGodLike; }
  /// Pays for one shot (fireball stock, else coins); false when the player cannot pay.
  bool CanShoot();
  /// Launches a pooled fireball in the facing direction.
  void SpawnBullet();
  void Punch();
  void ActiveHand(bool active);
  void ActiveMagnet(bool active);
  /// Called every frame by the active movement: enters a down-pipe when GoDown was tapped.
  void CheckTransportPipe();
  void Teleport(eng::Vec3 position);
  /// How far the bottom of the current form's collider lies below the player's origin at scale 1
  /// (units): a point on the ground plus this is where the origin goes for the feet to stand there.
  float FootDepth() const;
  /// Freezes (true) or unfreezes the player during a pipe trip: both movements stop; unfreezing
  /// starts the water movement when the player is in water, else the land movement.
  void KeepingState(bool keep);
  /// In a water volume (the animator's "UnderWater" flag).
  bool IsUnderWater() const;
  /// Overwrites the land movement's (input x, vertical speed).
  void SetGroundMovement(eng::Vec2 movement);
  /// Tall (true) or small model and collider.
  void SwitchModel(bool levelUp);
  /// The castle has been reached: the finish routine.
  void EndGame();

  // ---- state read by the dump and tests ----
  int level() const { return _level; }
  bool endGame() const { return _endGame; }
  eng::Vec3 revivePosition() const { return _revivePosition; }
  float godlikeCounter() const { return _godlikeCounter; }
  float godlikeDuration() const { return _godlikeDuration; }
  GroundMovement* groundMovement() const { return _groundMovement.get(); }
  UnderWaterMovement* underWaterMovement() const { return _underWaterMovement.get(); }
  TranportPipe* standOnPipe() const { return _standOnPipe.get(); }
  /// The material that takes the "GOD_LIKE" keyword.
  eng::Material* godlikeMaterial() const;

  /// Damage cool-down: set while blinking and after death.
  bool deadCooldown = false;

 private:
  eng::Routine SkinRoutine();
  eng::Routine BlinkRoutine(bool shortModel);
  eng::Routine ColorRoutine();
  eng::Routine DeadRoutine();
  eng::Routine FinishRoutine();
  eng::Routine FlagRoutine(eng::Ref<Flag> flag);
  eng::Routine CastleRoutine();
  void MushroomBooster();
  /// The invincibility countdown of one frame: the panel's seconds, and the end of the power-up.
  void StepGodLike();
  void SetGodlikeKeyword(bool on);
  void SetCameraFollowing(bool follow);
  eng::Material* FirstSkinMaterial() const;
  static eng::Animator* RigAnimator(eng::GameObject* rig);

  /// How the player dies: a hit while small (death pose), a forced death (death pose) or a fall out
  /// of the level (no pose). A forced death or fall also ends invincibility and its panel.
  enum class DeathCause { Hit, Forced, Fall };
  /// The one death body Dead and ForceDead share.
  void Die(DeathCause cause);
  /// Hides the invincibility panel when the scene has one and it was made.
  void HidePowerUpPanel();
  /// Shows the HUD's shoot button group when the level has a HUD.
  void ShowPayToShoot();

  /// A trigger volume's reaction: what entering and what leaving a volume of one tag does (either
  /// may be null).
  using TriggerHandler = void (PlayerController::*)(eng::Collider2D* volume);
  struct TriggerRow {
    const char* tag;
    TriggerHandler enter;
    TriggerHandler exit;
  };
  /// Every tag the player reacts to (PlayerTriggers.cpp); null for any other tag.
  static const TriggerRow* TriggerOf(const eng::GameObject* volume);
  void EnterWater(eng::Collider2D* volume);
  void ExitWater(eng::Collider2D* volume);
  void EnterLava(eng::Collider2D* volume);
  void EnterCastle(eng::Collider2D* volume);
  void EnterUpPipe(eng::Collider2D* volume);
  void EnterDownPipe(eng::Collider2D* volume);
  void ExitDownPipe(eng::Collider2D* volume);
  void EnterReviveMilestone(eng::Collider2D* volume);
  void EnterFlag(eng::Collider2D* volume);
  void EnterDeathTrigger(eng::Collider2D* volume);

  /// The invincibility countdown panel's name in the scene's PanelManager.
  static constexpr const char* kPowerUpPanel = "PowerUp";

  int _animationUnderWaterHash = 0;
  int _animationHandEquipdHash = 0;
  eng::Ref<GroundMovement> _groundMovement;
  eng::Ref<UnderWaterMovement> _underWaterMovement;
  int _level = 1;
  bool _endGame = false;
  eng::Vec3 _revivePosition{};
  bool _canRevive = false;
  eng::Ref<TranportPipe> _standOnPipe;
  float _godlikeCounter = 0.0f;
  eng::Ref<eng::SpriteRenderer> _matOwner;
  eng::Ref<GodLikeUI> _godlikePanel;
  float _godlikeDuration = 0.0f;
  bool _isGodLike = false;
  /// Counts the blinks started; a blink routine that is not the newest stops at its next wait.
  unsigned _blinkGeneration = 0;
  /// Frozen for a pipe trip (KeepingState).
  bool _keeping = false;
  /// Water volumes the body is inside now: touching volumes (a pool drawn as several rectangles)
  /// count as one body of water, entered at the first and left at the last.
  int _waterVolumes = 0;
};

}  // namespace Tavro
