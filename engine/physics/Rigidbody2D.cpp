// Rigidbody2D: settings kept on the component and mirrored into the Box2D body while registered.
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

using physics_detail::FromB2;
using physics_detail::ToB2;
using physics_detail::ToB2Type;

// Setters store the value in a field, then pass it to the Box2D body or to PhysicsSystem if there
// is one, so settings made before registration are kept. OnEnable registers the component with the
// current world's system; the disable, destroy and destructor paths unregister it only while
// _system is set. Velocity getters prefer the live body, and pose getters do so only while the
// transform is unchanged since the last sync.
Rigidbody2D::~Rigidbody2D() {
  if (_system) _system->Unregister(this, false);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (_bodyType == type) return;
  _bodyType = type;
  if (!_body) return;
  _body->SetType(ToB2Type(type));
  // Box2D recomputes the mass from the fixtures when the type changes, so the component's own mass
  // has to be applied again afterwards.
  _system->ApplyMass(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (!_body) return;
  _body->SetGravityScale(scale);
  // A sleeping body is not integrated, so without this the new scale would have no effect until
  // something else woke it.
  if (_bodyType == RigidbodyType2D::Dynamic) _body->SetAwake(true);
}

Vec2 Rigidbody2D::velocity() const { return _body ? FromB2(_body->GetLinearVelocity()) : _velocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  _velocity = v;
  if (_body) _body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return _body ? _body->GetAngularVelocity() * Mathf::kRad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D would still integrate a spin given to a body with fixed rotation.
  if (_freezeRotation) degreesPerSecond = 0.0f;
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond * Mathf::kDeg2Rad);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (_simulated == simulated) return;
  _simulated = simulated;
  if (_system) _system->OnSimulatedChanged(this);
}

void Rigidbody2D::SetMass(float mass) {
  _mass = std::max(mass, 0.0001f);
  if (_system) _system->ApplyMass(this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  if (_freezeRotation == freeze) return;
  _freezeRotation = freeze;
  if (!_body) return;
  _body->SetFixedRotation(freeze);
  // SetFixedRotation also makes Box2D recompute the mass data from the fixtures.
  _system->ApplyMass(this);
}

Vec2 Rigidbody2D::position() const {
  // A transform moved since the last sync is where the body will be before anything reads it.
  if (_body && physics_detail::ChainVersion(transform()) == _syncedVersion) return FromB2(_body->GetPosition());
  return transform()->position().xy();
}

float Rigidbody2D::rotation() const {
  if (_body && physics_detail::ChainVersion(transform()) == _syncedVersion) return _body->GetAngle() * Mathf::kRad2Deg;
  return transform()->rotation().EulerAngles().z;
}

// Only records the target; a second call before the step replaces the first.
void Rigidbody2D::MovePosition(Vec2 position) {
  _movePending = true;
  _moveTarget = position;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // A force that cannot act now is dropped, not kept for later as a velocity would be.
  if (!_body || _bodyType != RigidbodyType2D::Dynamic || !_simulated) return;
  if (mode == ForceMode2D::Impulse)
    _body->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    _body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::Sleep() {
  _wantAwake = false;
  // Box2D also zeroes the body's velocities and pending forces here, so velocity() then reads 0.
  if (_body) _body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  _wantAwake = true;
  if (_body) _body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const { return _body ? _body->IsAwake() : _wantAwake; }

void Rigidbody2D::OnEnable() { World::Current().GetOrAddSystem<PhysicsSystem>()->Register(this); }

void Rigidbody2D::OnDisable() {
  if (_system) _system->Unregister(this);
}

void Rigidbody2D::OnDestroy() {
  if (_system) _system->Unregister(this);
}

}  // namespace eng
