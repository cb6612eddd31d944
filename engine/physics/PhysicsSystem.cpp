// PhysicsSystem: Box2D world ownership, registration, transform sync, the step and write-back.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

using physics_detail::BodyAngle;
using physics_detail::ChainVersion;
using physics_detail::FromB2;
using physics_detail::ToB2;

class PhysicsSystem::ContactListener final : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsSystem& s) : _s(s) {}
  void BeginContact(b2Contact* contact) override { _s.OnBeginContact(contact); }
  void EndContact(b2Contact* contact) override { _s.OnEndContact(contact); }

 private:
  PhysicsSystem& _s;
};

class PhysicsSystem::ContactFilter final : public b2ContactFilter {
 public:
  explicit ContactFilter(const PhysicsSystem& s) : _s(s) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return _s.ShouldCollide(a, b); }

 private:
  const PhysicsSystem& _s;
};

PhysicsSystem::PhysicsSystem()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      _listener(std::make_unique<ContactListener>(*this)),
      _filter(std::make_unique<ContactFilter>(*this)) {
  _world->SetContactListener(_listener.get());
  _world->SetContactFilter(_filter.get());
  _collisionMask.fill(0xffffffffu);
}

PhysicsSystem::~PhysicsSystem() {
  // The World destroys objects before systems, so these lists are normally empty; if not, cut the
  // components loose so that they never reach back into a freed system or Box2D world.
  for (Collider2D* c : _colliders) {
    if (c->transform()->watcher() == this) c->transform()->SetWatcher(nullptr);
    c->_system = nullptr;
    c->_fixture = nullptr;
    c->_ownBody = nullptr;
    c->_attached = nullptr;
  }
  for (Rigidbody2D* rb : _bodies) {
    if (rb->transform()->watcher() == this) rb->transform()->SetWatcher(nullptr);
    rb->_system = nullptr;
    rb->_body = nullptr;
    rb->_colliders.clear();
  }
  _world->SetContactListener(nullptr);
  _world->SetContactFilter(nullptr);
}

void PhysicsSystem::OnFixedStep() { Step(Time::fixedDeltaTime()); }

Vec2 PhysicsSystem::gravity() const { return FromB2(_world->GetGravity()); }
void PhysicsSystem::SetGravity(Vec2 gravity) { _world->SetGravity(ToB2(gravity)); }

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Debug::LogWarning("Physics2D.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layerA) + " and " +
                      std::to_string(layerB));
    return;
  }
  const bool before = GetIgnoreLayerCollision(layerA, layerB);
  if (before == ignore) return;
  auto set = [&](int row, int col) {
    auto& m = _collisionMask[static_cast<std::size_t>(row)];
    if (ignore)
      m &= ~(1u << col);
    else
      m |= 1u << col;
  };
  set(layerA, layerB);
  set(layerB, layerA);
  RefilterAll();
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !LayersCollide(layerA, layerB);
}

void PhysicsSystem::RefilterAll() {
  for (Collider2D* c : _colliders)
    if (c->_fixture) c->_fixture->Refilter();
}

bool PhysicsSystem::ShouldCollide(b2Fixture* a, b2Fixture* b) const {
  // Triggers are handled by our own overlap pass; Box2D only resolves solid pairs.
  if (a->IsSensor() || b->IsSensor()) return false;
  const Collider2D* ca = physics_detail::ColliderOf(a);
  const Collider2D* cb = physics_detail::ColliderOf(b);
  return ca && cb && LayersCollide(ca->_layer, cb->_layer);
}

// ---- registration ----

void PhysicsSystem::Register(Collider2D* c) {
  if (c->_system) return;
  _queryDirty = true;
  c->_system = this;
  c->_index = _colliders.size();
  _colliders.push_back(c);
  SyncEntry entry;
  entry.collider = c;
  entry.transform = c->transform();
  entry.gameObject = c->gameObject();
  entry.state = c->gameObject()->stateVersion();
  _sync.push_back(entry);
  c->_layer = c->gameObject()->layer();
  _sync.back().parent = c->transform()->parent();
  Watch(c->transform());
  Attach(c, FindBodyFor(c));
}

void PhysicsSystem::Unregister(Collider2D* c, bool deliver) {
  if (c->_system != this) return;
  _queryDirty = true;
  EndTriggerPairsOf(c);
  DestroyFixture(c);
  if (c->_ownBody) {
    _world->DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  }
  if (Rigidbody2D* rb = c->_attached) std::erase(rb->_colliders, c);
  c->_attached = nullptr;
  // Swap-remove keeps the list dense; order only decides sync order, never callback order.
  const std::size_t i = c->_index;
  _colliders[i] = _colliders.back();
  _colliders[i]->_index = i;
  _colliders.pop_back();
  _sync[i] = _sync.back();
  _sync.pop_back();
  c->_system = nullptr;
  Unwatch(c->transform());
  if (deliver) DrainIfIdle();
}

void PhysicsSystem::Register(Rigidbody2D* rb) {
  _queryDirty = true;
  if (rb->_system) return;
  Transform* t = rb->transform();
  const Vec3 p = t->position();
  b2BodyDef def;
  def.type = physics_detail::ToB2Type(rb->_bodyType);
  def.position = {p.x, p.y};
  def.angle = BodyAngle(t);
  def.linearVelocity = ToB2(rb->_velocity);
  def.angularVelocity = rb->_angularVelocity * Mathf::kDeg2Rad;
  def.gravityScale = rb->_gravityScale;
  def.fixedRotation = rb->_freezeRotation;
  def.enabled = rb->_simulated;
  def.awake = rb->_wantAwake;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(rb);
  rb->_body = _world->CreateBody(&def);
  rb->_system = this;
  rb->_syncedVersion = ChainVersion(t);
  rb->_syncedX = def.position.x;
  rb->_syncedY = def.position.y;
  rb->_syncedAngle = def.angle;
  rb->_index = _bodies.size();
  rb->_moved = false;
  _bodies.push_back(rb);
  Watch(t);
  ApplyMass(rb);
  // Colliders below this body (and ones that were attached higher up) move over at the next sync.
  _attachDirty = true;
}

void PhysicsSystem::Unregister(Rigidbody2D* rb, bool deliver) {
  _queryDirty = true;
  if (rb->_system != this) return;
  EndTriggerPairsOfBody(rb);
  // Keep the motion so that re-enabling the component carries on where it stopped.
  rb->_velocity = FromB2(rb->_body->GetLinearVelocity());
  rb->_angularVelocity = rb->_body->GetAngularVelocity() * Mathf::kRad2Deg;
  rb->_wantAwake = rb->_body->IsAwake();
  for (Collider2D* c : rb->_colliders) {
    c->_fixture = nullptr;  // destroyed with the body below
    c->_attached = nullptr;
    _sync[c->_index].dirty = true;
    _sync[c->_index].followsBody = false;
  }
  rb->_colliders.clear();
  _world->DestroyBody(rb->_body);  // touching contacts end here (collision exit events)
  rb->_body = nullptr;
  rb->_movePending = false;
  const std::size_t i = rb->_index;
  _bodies[i] = _bodies.back();
  _bodies[i]->_index = i;
  _bodies.pop_back();
  rb->_system = nullptr;
  Unwatch(rb->transform());
  _attachDirty = true;
  if (deliver) DrainIfIdle();
}

void PhysicsSystem::OnSimulatedChanged(Rigidbody2D* rb) {
  if (!rb->_body) return;
  if (!rb->_simulated) EndTriggerPairsOfBody(rb);
  rb->_body->SetEnabled(rb->_simulated);  // disabling destroys its contacts (collision exits)
  DrainIfIdle();
}

void PhysicsSystem::ApplyMass(Rigidbody2D* rb) {
  b2Body* b = rb->_body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from the fixtures' density; the component's mass is authored instead, so scale
  // the derived data (centre and inertia keep their shape).
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  const float scale = md.mass > 0.0f ? rb->_mass / md.mass : 1.0f;
  md.mass = rb->_mass;
  md.I *= scale;
  b->SetMassData(&md);
}

// ---- attachment and sync ----

Rigidbody2D* PhysicsSystem::FindBodyFor(const Collider2D* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject()->components())
      if (auto* rb = detail::KindCast<Rigidbody2D>(comp.get()); rb && rb->_system == this) return rb;
  return nullptr;
}

void PhysicsSystem::Attach(Collider2D* c, Rigidbody2D* body) {
  _queryDirty = true;
  if (c->_attached == body) return;
  DestroyFixture(c);
  if (c->_attached) std::erase(c->_attached->_colliders, c);
  if (body && c->_ownBody) {
    _world->DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  }
  c->_attached = body;
  if (body) body->_colliders.push_back(c);
  _sync[c->_index].dirty = true;
  _sync[c->_index].followsBody = body && body->transform() == c->transform();
}

void PhysicsSystem::ResolveAttachments() {
  _attachDirty = false;
  for (Collider2D* c : _colliders) {
    Rigidbody2D* body = FindBodyFor(c);
    if (body != c->_attached) Attach(c, body);
  }
}

void PhysicsSystem::MarkShapeDirty(Collider2D* c) {
  _queryDirty = true;
  if (c->_system == this) _sync[c->_index].dirty = true;
}

void PhysicsSystem::Watch(Transform* t) { t->SetWatcher(this); }

void PhysicsSystem::Unwatch(Transform* t) {
  if (t->watcher() != this) return;
  for (const auto& comp : t->gameObject()->components()) {
    if (!comp) continue;
    if (const auto* c = detail::KindCast<Collider2D>(comp.get()); c && c->_system == this) return;
    if (const auto* rb = detail::KindCast<Rigidbody2D>(comp.get()); rb && rb->_system == this) return;
  }
  t->SetWatcher(nullptr);
}

void PhysicsSystem::OnTransformChanged(Transform* t) {
  // A body being written back is in step already.
  if (t != _writingBack) ListMoved(t, false);
}

void PhysicsSystem::OnLayerChanged(Transform* t) { ListMoved(t, true); }

void PhysicsSystem::ListMoved(Transform* t, bool layer) {
  // The next sync passes over everything anyway; a layer change is kept for a step's sync, though,
  // since a query's pass leaves layers alone.
  if (_queryDirty && !layer) return;
  for (const auto& comp : t->gameObject()->components()) {
    Component* component = comp.get();
    if (auto* c = detail::KindCast<Collider2D>(component); c && c->_system == this) {
      SyncEntry& e = _sync[c->_index];
      e.layerChanged = e.layerChanged || layer;
      if (!e.moved) {
        e.moved = true;
        _movedColliders.push_back(c->_index);
      }
    } else if (auto* rb = detail::KindCast<Rigidbody2D>(component); rb && rb->_system == this && !rb->_moved) {
      rb->_moved = true;
      _movedBodies.push_back(rb->_index);
    }
  }
}

void PhysicsSystem::ClearMoved(bool layersTaken) {
  for (Rigidbody2D* rb : _bodies) rb->_moved = false;
  _movedBodies.clear();
  _movedColliders.clear();
  for (std::size_t i = 0; i < _sync.size(); ++i) {
    SyncEntry& e = _sync[i];
    if (layersTaken) e.layerChanged = false;
    e.moved = e.layerChanged;
    if (e.moved) _movedColliders.push_back(i);
  }
}

void PhysicsSystem::Sync(bool layers) {
  if (!_queryDirty && !_attachDirty) {
    // Only what moved, in the order of a full pass (bodies, then colliders, each in list order), so
    // Box2D is given the same calls as by a pass over everything.
    std::sort(_movedBodies.begin(), _movedBodies.end());
    std::sort(_movedColliders.begin(), _movedColliders.end());
    for (std::size_t i : _movedBodies) {
      _bodies[i]->_moved = false;
      SyncBody(_bodies[i]);
    }
    std::size_t kept = 0;
    for (std::size_t i : _movedColliders) {
      SyncEntry& e = _sync[i];
      SyncCollider(e, layers);
      // A layer change waits for the step (queries read layers live), so its entry stays listed.
      if (layers) e.layerChanged = false;
      if (e.layerChanged)
        _movedColliders[kept++] = i;
      else
        e.moved = false;
    }
    _movedBodies.clear();
    _movedColliders.resize(kept);
    return;
  }
  if (_attachDirty) ResolveAttachments();
  for (Rigidbody2D* rb : _bodies) SyncBody(rb);
  for (SyncEntry& e : _sync) SyncCollider(e, layers);
  ClearMoved(layers);
  _queryDirty = false;
}

void PhysicsSystem::SyncBody(Rigidbody2D* rb) {
  Transform* t = rb->transform();
  const std::uint64_t v = ChainVersion(t);
  if (v == rb->_syncedVersion) return;
  rb->_syncedVersion = v;
  // A scale or flip changes the shapes of the colliders that ride on this transform.
  for (Collider2D* c : rb->_colliders)
    if (_sync[c->_index].followsBody) _sync[c->_index].dirty = true;
  const Vec3 p = t->position();
  const float angle = BodyAngle(t);
  if (p.x == rb->_syncedX && p.y == rb->_syncedY && angle == rb->_syncedAngle) return;
  rb->_body->SetTransform({p.x, p.y}, angle);
  if (rb->_body->GetType() != b2_staticBody) rb->_body->SetAwake(true);
  rb->_syncedX = p.x;
  rb->_syncedY = p.y;
  rb->_syncedAngle = angle;
}

void PhysicsSystem::SyncCollider(SyncEntry& e, bool layers) {
  Collider2D* c = e.collider;
  if (layers && e.gameObject->stateVersion() != e.state) {
    e.state = e.gameObject->stateVersion();
    if (e.gameObject->layer() != c->_layer) {
      c->_layer = e.gameObject->layer();
      if (c->_fixture) c->_fixture->Refilter();
    }
  }
  if (e.followsBody) {
    if (e.dirty) {
      e.dirty = false;
      BuildFixture(c);
    }
    return;
  }
  // Only the transform chain is read for a collider that did not change: every query pays this.
  const Transform* t = e.transform;
  if (t->parent() != e.parent) {
    e.parent = t->parent();
    if (Rigidbody2D* body = FindBodyFor(c); body != c->_attached) Attach(c, body);
    if (e.followsBody) {
      e.dirty = false;
      BuildFixture(c);
      return;
    }
  }
  const std::uint64_t v = ChainVersion(t);
  if (v == e.version && !e.dirty) return;
  e.version = v;
  e.dirty = false;
  BuildFixture(c);
}

void PhysicsSystem::DestroyFixture(Collider2D* c) {
  if (!c->_fixture) return;
  b2Body* body = c->_fixture->GetBody();
  body->DestroyFixture(c->_fixture);  // touching contacts end here (collision exit events)
  c->_fixture = nullptr;
  if (c->_attached) ApplyMass(c->_attached);
}

namespace {
bool NearlyEqual(const b2Vec2& a, const b2Vec2& b) {
  return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f;
}
}  // namespace

void PhysicsSystem::BuildFixture(Collider2D* c) {
  const ColliderShape2D ws = c->WorldShape();
  if (ws.kind == ColliderShape2D::Kind::None) {
    DestroyFixture(c);
    return;
  }
  b2Body* body = nullptr;
  if (c->_attached) {
    body = c->_attached->_body;
  } else {
    const Transform* t = c->transform();
    const Vec3 p = t->position();
    const float angle = BodyAngle(t);
    if (!c->_ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = {p.x, p.y};
      def.angle = angle;
      c->_ownBody = _world->CreateBody(&def);
    } else if (c->_ownBody->GetPosition() != b2Vec2(p.x, p.y) || c->_ownBody->GetAngle() != angle) {
      c->_ownBody->SetTransform({p.x, p.y}, angle);
    }
    body = c->_ownBody;
  }
  const b2Transform& xf = body->GetTransform();
  const bool polygon = ws.kind == ColliderShape2D::Kind::Polygon;
  b2Vec2 local[4];
  b2Vec2 localCenter = b2MulT(xf, ToB2(ws.center));
  if (polygon)
    for (int i = 0; i < 4; ++i) local[i] = b2MulT(xf, ToB2(ws.points[i]));

  b2Fixture* f = c->_fixture;
  const b2Shape::Type wantType = polygon ? b2Shape::e_polygon : b2Shape::e_circle;
  if (f && f->GetBody() == body && f->GetType() == wantType && f->IsSensor() == c->_isTrigger) {
    // Same body, kind and trigger flag: edit the shape in place so that running contacts carry on
    // (a rebuild would report a spurious exit and enter).
    bool same = true;
    if (polygon) {
      auto* shape = static_cast<b2PolygonShape*>(f->GetShape());
      for (int i = 0; i < 4 && same; ++i) {
        bool found = false;
        for (int k = 0; k < shape->m_count && !found; ++k) found = NearlyEqual(local[i], shape->m_vertices[k]);
        same = found;
      }
      if (!same) shape->Set(local, 4);
    } else {
      auto* shape = static_cast<b2CircleShape*>(f->GetShape());
      same = NearlyEqual(shape->m_p, localCenter) && std::fabs(shape->m_radius - ws.radius) <= 1e-6f;
      shape->m_p = localCenter;
      shape->m_radius = ws.radius;
    }
    if (same) return;
    // Re-setting the same transform refreshes the fixtures' broad-phase boxes.
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (c->_attached) ApplyMass(c->_attached);
    return;
  }

  DestroyFixture(c);
  b2PolygonShape poly;
  b2CircleShape circle;
  b2FixtureDef def;
  if (polygon) {
    poly.Set(local, 4);
    def.shape = &poly;
  } else {
    circle.m_p = localCenter;
    circle.m_radius = ws.radius;
    def.shape = &circle;
  }
  // Triggers weigh nothing; a body's mass comes from its solid colliders (then scaled to `mass`).
  def.density = c->_isTrigger ? 0.0f : 1.0f;
  def.friction = 0.4f;
  def.restitution = 0.0f;
  def.isSensor = c->_isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
  c->_fixture = body->CreateFixture(&def);
  if (c->_attached) ApplyMass(c->_attached);
}

// ---- the step ----

void PhysicsSystem::Step(float dt) {
  SyncTransforms();
  for (Rigidbody2D* rb : _bodies) {
    if (!rb->_movePending) continue;
    b2Body* b = rb->_body;
    if (b->GetType() == b2_staticBody || dt <= 0.0f) {
      b->SetTransform(ToB2(rb->_moveTarget), b->GetAngle());
      continue;
    }
    const b2Vec2 v = b->GetLinearVelocity();
    rb->_keptVx = v.x;
    rb->_keptVy = v.y;
    b->SetLinearVelocity((1.0f / dt) * (ToB2(rb->_moveTarget) - b->GetPosition()));
    b->SetAwake(true);
  }

  _stepping = true;
  _world->Step(dt, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
  _stepping = false;

  for (Rigidbody2D* rb : _bodies) {
    if (!rb->_movePending) continue;
    rb->_movePending = false;
    b2Body* b = rb->_body;
    if (b->GetType() == b2_kinematicBody) b->SetTransform(ToB2(rb->_moveTarget), b->GetAngle());
    if (b->GetType() != b2_staticBody) b->SetLinearVelocity({rb->_keptVx, rb->_keptVy});
  }
  WriteBack();
  UpdateTriggerPairs();
  Drain();
}

void PhysicsSystem::WriteBack() {
  for (Rigidbody2D* rb : _bodies) {
    b2Body* b = rb->_body;
    const b2Vec2 p = b->GetPosition();
    const float angle = b->GetAngle();
    if (p.x == rb->_syncedX && p.y == rb->_syncedY && angle == rb->_syncedAngle) continue;
    Transform* t = rb->transform();
    const float z = t->position().z;
    _writingBack = t;
    t->SetPosition({p.x, p.y, z});
    if (angle != rb->_syncedAngle) {
      // Turn about the view axis by what the body turned, keeping any tilt or flip of the transform.
      const float delta = (angle - rb->_syncedAngle) * Mathf::kRad2Deg;
      t->SetRotation((Quat::AngleAxis(delta, Vec3::Forward()) * t->rotation()).Normalized());
    }
    _writingBack = nullptr;
    rb->_syncedVersion = ChainVersion(t);
    rb->_syncedX = p.x;
    rb->_syncedY = p.y;
    rb->_syncedAngle = angle;
    for (Collider2D* c : rb->_colliders) {
      SyncEntry& e = _sync[c->_index];
      if (!e.followsBody) e.version = ChainVersion(e.transform);
    }
  }
}

}  // namespace eng
