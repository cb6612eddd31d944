// Water movement: sinking, swim strokes, the edge leap, walking on the bottom and the swimming tilt.
#include "game/controller/UnderWaterMovement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/Layers.h"
#include "game/controller/Controller2DHelper.h"
#include "game/controller/GroundMovement.h"
#include "game/controller/HandEquipment.h"
#include "game/controller/InputSystem.h"
#include "game/controller/PlayerController.h"
#include "game/controller/ShootAndPunch.h"
#include "game/ui/feedback/AudioWrapper.h"

namespace Tavro {

namespace {
// Length of the two surface probes and of the edge probe, world units.
constexpr float kSurfaceProbe = 0.1f;
// Cast from the transform's position rather than the box, so the reach to the ground is measured
// from there.
constexpr float kEdgeProbe = 1.3f;
// The edge leap: five strokes' worth of speed, and the land speed that carries it out of the water.
constexpr float kEdgeLeapFactor = 5.0f;
// Written straight into GroundMovement's own speed, so it is not scaled by anything in this class.
constexpr float kEdgeLeapLandSpeed = 10.0f;
// Blend factor of the turns on the bottom and of the return to upright.
constexpr float kUprightBlend = 0.2f;
// Swimming tilt, degrees about the view axis.
constexpr float kTilt = 30.0f;
}  // namespace

// Copies the player's references and tuning values once, so a later change of those values on the
// player does not reach this component. The two tilt rotations are set before the early return and
// are therefore valid even without a player.
void UnderWaterMovement::Awake() {
  _playerController = GetComponent<PlayerController>();
  underWaterRightDirection = eng::Quat::Euler(0, 0, -kTilt);
  underWaterLeftDirection = eng::Quat::Euler(0, 0, kTilt);
  PlayerController* player = _playerController.get();
  if (!player) return;
  _goRotate = player->goRotate;
  _body = player->body;
  _controller2DHelper = player->controller2DHelper;
  _inputAcceleration = player->inputAcceleration;
  _animTranslationSpeed = player->animTranslationSpeed;
  gravity = player->gravity;
  ResetAnimatorHash(player->animator.get());
}

void UnderWaterMovement::ResetAnimatorHash(eng::Animator* animator) {
  _animator = animator;
  _moveSpeedHash = eng::Animator::StringToHash("MoveSpeed");
  _groundedHash = eng::Animator::StringToHash("Grounded");
  _swimHash = eng::Animator::StringToHash("Swim");
  _shootHash = eng::Animator::StringToHash("Shoot");
}

// Facing is read from the sign of the z scale, which Orientation sets to 1 or -1. Without a
// rotating object the answer is false, so the edge probe looks left.
bool UnderWaterMovement::FacingRight() const { return _goRotate && _goRotate->transform()->localScale().z > 0.0f; }

// Both flags are cleared first, so every early return means "not at the surface". The edge is
// probed only after the surface is confirmed, so an edge implies a surface.
void UnderWaterMovement::SurfaceCheck() {
  _isSurfaceWater = false;
  _isEdgeWater = false;
  PlayerController* player = _playerController.get();
  eng::BoxCollider2D* box = _controller2DHelper ? _controller2DHelper->boxCollider.get() : nullptr;
  if (!player || !box) return;
  const eng::Vec3 pos = transform()->position();
  const eng::Vec2 p{pos.x, pos.y};
  const eng::Vec2 o = box->offset();
  const eng::Vec2 s = box->size();
  // Starts at the lower left corner of the box: with offset 0 and size (1, 2) that is (-0.5, -1)
  // from the position. No water just below it means the player is not in water deep enough to
  // count.
  if (!eng::Physics2D::Raycast(p + o - s * 0.5f, eng::Vec2::Down(), kSurfaceProbe, Layers::kWaterMask)) return;
  // Starts a quarter of the size up and right of the centre, (0.25, 0.5) for the same box. Water
  // there means the upper body is still submerged, so this is not the surface.
  if (eng::Physics2D::Raycast(p + o + s * 0.25f, eng::Vec2::Up(), kSurfaceProbe, Layers::kWaterMask)) return;
  _isSurfaceWater = true;
  const eng::Vec2 facing = FacingRight() ? eng::Vec2::Right() : eng::Vec2::Left();
  if (eng::Physics2D::Raycast(p, facing, kEdgeProbe, Layers::kGroundMask)) _isEdgeWater = true;
}

void UnderWaterMovement::Update() {
  PlayerController* player = _playerController.get();
  if (!player || !_controller2DHelper) return;
  InputSystem* input = InputSystem::Instance();
  _isGrounded = _controller2DHelper->IsGrounded();
  if (_animator) _animator->SetBool(_groundedHash, _isGrounded);

  // The surface flags are refreshed only on a jump input and keep their last result in between. At
  // the surface with no edge ahead neither branch runs, so a stroke cannot lift the player out of
  // open water.
  if (input && input->GetInput(InputType::Jump)) {
    SurfaceCheck();
    if (_isEdgeWater) {
      if (_animator) _animator->SetTrigger(_swimHash);
      // With the default stroke speed of 3 this gives 15 units/s.
      _movement.y = kEdgeLeapFactor * waterVeticalSpeed;
      if (GroundMovement* land = player->groundMovement()) land->_movement = {0.0f, kEdgeLeapLandSpeed};
    } else if (!_isSurfaceWater) {
      if (_animator) _animator->SetTrigger(_swimHash);
      _movement.y = waterVeticalSpeed;
    }
  }
  ShootAndPunch(player, input, _animator, _shootHash, _movement.x);
  player->CheckTransportPipe();
  // Comes last because both the jump test above and ShootAndPunch work from this input.
  if (input) input->ProcessDone();
}

void UnderWaterMovement::FixedUpdate() {
  PlayerController* player = _playerController.get();
  if (!player || !_controller2DHelper) return;
  InputSystem* input = InputSystem::Instance();
  const float axis = input ? input->GetAxis01() : 0.0f;
  const float step = eng::Time::fixedDeltaTime();

  // The ramp is a fixed amount per physics step, not per second: at 0.02 a step, going from 0 to
  // full input takes 50 steps. Changing the physics rate changes how quickly the player gets
  // going.
  _movement.x = eng::Mathf::MoveTowards(_movement.x, axis, _inputAcceleration);
  if (_animator) _animator->SetFloat(_moveSpeedHash, std::fabs(_movement.x * _animTranslationSpeed));
  // Moves before gravity is taken off, so the first step after a stroke uses its full speed. With
  // gravity 5 and a step of 0.02 s, a stroke of 3 continues at 2.9 in the next step.
  player->Move({_movement.x * waterHorizontalSpeed, _movement.y});
  _movement.y -= waterGravity * step;
  // Keeps sinking speed from building up while standing on the bottom: with gravity 35 and a step
  // of 0.02 s it is held at -0.7. Off the ground this limit does not apply.
  if (_movement.y < -gravity * step && _controller2DHelper->IsGrounded()) _movement.y = -gravity * step;
  Orientation(axis);
}

// Works on two transforms: the rotating object carries the turn left or right, while this
// component's own transform carries the swimming tilt. No input, walking on the bottom and
// swimming are handled as three separate cases.
void UnderWaterMovement::Orientation(float axis) {
  const bool grounded = _controller2DHelper->IsGrounded();
  if (_animator) _animator->SetBool(_groundedHash, grounded);
  if (!_goRotate) return;
  eng::Transform* facing = _goRotate->transform();
  eng::Transform* self = transform();
  const eng::Quat upright = eng::Quat::Identity();

  if (axis == 0.0f) {
    // With no input the last facing is kept, recovered from the z scale with a small tolerance.
    const bool right = std::fabs(facing->localScale().z - 1.0f) <= 0.001f;
    const eng::Quat target = right ? upright : eng::Quat::Euler(0, -180.0f, 0);
    facing->SetLocalRotation(eng::Quat::Lerp(facing->localRotation(), target, kUprightBlend));
    self->SetLocalRotation(eng::Quat::Lerp(self->localRotation(), upright, kUprightBlend));
    return;
  }

  if (grounded) {
    // The scale flips at once while the rotation below blends over several steps, so FacingRight
    // already reports the new side during the turn.
    facing->SetLocalScale(axis > 0.0f ? facingRightScale : facingLeftScale);
    const eng::Quat target = eng::Quat::Euler(0, axis > 0.0f ? -0.01f : -180.01f, 0);
    facing->SetLocalRotation(eng::Quat::Lerp(facing->localRotation(), target, kUprightBlend));
    self->SetLocalRotation(eng::Quat::Lerp(self->localRotation(), upright, kUprightBlend));
    return;
  }

  const eng::Vec3 euler = facing->localEulerAngles();
  const bool right = axis > 0.0f;
  facing->SetLocalScale(right ? facingRightScale : facingLeftScale);
  // The tilt waits until the turn is within 0.01 degrees of its goal, so the two rotations do not
  // run together.
  const bool facingDone = right ? std::fabs(euler.y) <= 0.01f : std::fabs(euler.y - 180.0f) <= 0.01f;
  if (facingDone) {
    saved = false;
    // Each step closes a share of what remains, about 2% at the default 0.02, so the lean starts
    // quickly and then eases in.
    self->SetLocalRotation(eng::Quat::Lerp(
        self->localRotation(), right ? underWaterRightDirection : underWaterLeftDirection, waterRotateSpeed));
  } else {
    // The goal is taken once per turn and held, because it uses the roll at the start; recomputing
    // it each step would move the goal along with the blend.
    if (!saved) {
      savedQuaternion = eng::Quat::Euler(0, right ? 360.0f : 180.0f, -euler.z);
      saved = true;
    }
    facing->SetLocalRotation(eng::Quat::Lerp(facing->localRotation(), savedQuaternion, waterSwingSpeed));
  }
}

}  // namespace Tavro
