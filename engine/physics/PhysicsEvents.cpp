// PhysicsSystem events: Box2D contact buffering, the trigger overlap pass, and callback dispatch.
#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

using physics_detail::ColliderOf;
using physics_detail::FromB2;

// ---- solid contacts (called by Box2D inside Step or while fixtures are destroyed) ----

namespace {
// Box2D's choice of fixture A depends on its broad-phase; like trigger pairs, the older collider goes
// first so that callback order depends only on the scene.
template <class Event>
void OlderFirst(Event& e) {
  if (e.a.get()->GetInstanceID() < e.b.get()->GetInstanceID()) return;
  std::swap(e.a, e.b);
  std::swap(e.bodyA, e.bodyB);
  std::swap(e.velocityA, e.velocityB);
  e.normal = -e.normal;
}
}  // namespace

void PhysicsSystem::OnBeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b || fa->IsSensor() || fb->IsSensor()) return;
  PendingEvent e;
  e.kind = EventKind::CollisionEnter;
  e.a = a;
  e.b = b;
  e.bodyA = a->_attached;
  e.bodyB = b->_attached;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
  for (int i = 0; i < e.pointCount; ++i) e.points[static_cast<std::size_t>(i)] = FromB2(wm.points[i]);
  e.normal = FromB2(wm.normal);
  if (e.pointCount > 0) {
    e.velocityA = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]));
    e.velocityB = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]));
  }
  OlderFirst(e);
  // Only buffer: the world is locked here and game code must not run inside Box2D.
  Enqueue(std::move(e));
}

void PhysicsSystem::OnEndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b || fa->IsSensor() || fb->IsSensor()) return;
  PendingEvent e;
  e.kind = EventKind::CollisionExit;
  e.a = a;
  e.b = b;
  e.bodyA = a->_attached;
  e.bodyB = b->_attached;
  OlderFirst(e);
  Enqueue(std::move(e));
}

// ---- trigger overlaps ----

void PhysicsSystem::FindTriggerPairs(std::vector<TriggerPair>& out) {
  out.clear();
  // Every pair needs a moving (kinematic or dynamic) body on at least one side, so start from the
  // colliders of such bodies; a pair of two such bodies is taken from the side with the lower id.
  for (Rigidbody2D* rb : _bodies) {
    b2Body* body = rb->_body;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    for (Collider2D* c : rb->_colliders) {
      if (!c->_fixture) continue;
      const b2Shape& shape = *c->_fixture->GetShape();
      b2AABB box;
      shape.ComputeAABB(&box, body->GetTransform(), 0);
      const std::uint64_t cid = c->GetInstanceID();
      physics_detail::QueryAABB(*_world, box, [&](b2Fixture* f) {
        Collider2D* o = ColliderOf(f);
        if (!o || o == c || o->_attached == rb) return;
        if (!c->_isTrigger && !o->_isTrigger) return;
        const std::uint64_t oid = o->GetInstanceID();
        const b2Body* ob = f->GetBody();
        if (ob->GetType() != b2_staticBody && o->_attached && oid < cid) return;
        if (!LayersCollide(c->_layer, o->_layer)) return;
        if (!physics_detail::ShapesTouch(shape, body->GetTransform(), *f->GetShape(), ob->GetTransform())) return;
        if (cid < oid)
          out.push_back({cid, oid, c, o});
        else
          out.push_back({oid, cid, o, c});
      });
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsSystem::UpdateTriggerPairs() {
  FindTriggerPairs(_scratchPairs);
  // Both lists are sorted: one merge finds the pairs that ended and the ones that began.
  std::vector<const TriggerPair*> began;
  auto o = _triggerPairs.begin();
  auto n = _scratchPairs.begin();
  while (o != _triggerPairs.end() || n != _scratchPairs.end()) {
    if (n == _scratchPairs.end() || (o != _triggerPairs.end() && *o < *n)) {
      QueueTrigger(EventKind::TriggerExit, o->a, o->b);
      ++o;
    } else if (o == _triggerPairs.end() || *n < *o) {
      began.push_back(&*n);
      ++n;
    } else {
      ++o;
      ++n;
    }
  }
  for (const TriggerPair* p : began) QueueTrigger(EventKind::TriggerEnter, p->a, p->b);
  _triggerPairs.swap(_scratchPairs);
}

void PhysicsSystem::EndTriggerPairsOf(const Collider2D* c) {
  for (const TriggerPair& p : _triggerPairs)
    if (p.a == c || p.b == c) QueueTrigger(EventKind::TriggerExit, p.a, p.b);
  std::erase_if(_triggerPairs, [c](const TriggerPair& p) { return p.a == c || p.b == c; });
}

void PhysicsSystem::EndTriggerPairsOfBody(const Rigidbody2D* rb) {
  auto involved = [rb](const TriggerPair& p) { return p.a->_attached == rb || p.b->_attached == rb; };
  for (const TriggerPair& p : _triggerPairs)
    if (involved(p)) QueueTrigger(EventKind::TriggerExit, p.a, p.b);
  std::erase_if(_triggerPairs, involved);
}

void PhysicsSystem::QueueTrigger(EventKind kind, Collider2D* a, Collider2D* b) {
  PendingEvent e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.bodyA = a->_attached;
  e.bodyB = b->_attached;
  Enqueue(std::move(e));
}

// ---- delivery ----

void PhysicsSystem::Enqueue(PendingEvent event) {
  event.idA = event.a.get()->GetInstanceID();
  event.idB = event.b.get()->GetInstanceID();
  _events.push_back(std::move(event));
}

bool PhysicsSystem::StillCurrent(const PendingEvent& e) {
  const bool trigger = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit;
  const bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
  if (!enter) {
    for (auto it = _suppressed.begin(); it != _suppressed.end(); ++it)
      if (it->trigger == trigger && it->idA == e.idA && it->idB == e.idB) {
        _suppressed.erase(it);
        return false;
      }
    return true;
  }
  const Collider2D* a = e.a.get();
  const Collider2D* b = e.b.get();
  bool current = a && b && a->_system == this && b->_system == this;
  if (current && trigger) {
    const TriggerPair key{std::min(e.idA, e.idB), std::max(e.idA, e.idB), nullptr, nullptr};
    current = std::binary_search(_triggerPairs.begin(), _triggerPairs.end(), key);
  } else if (current) {
    current = a->_fixture && b->_fixture;
  }
  if (!current) _suppressed.push_back({trigger, e.idA, e.idB});
  return current;
}

void PhysicsSystem::DrainIfIdle() {
  if (!_stepping && !_draining) Drain();
}

void PhysicsSystem::Drain() {
  if (_draining) return;
  _draining = true;
  // Callbacks may queue more events (a handler disables a collider); they are delivered in order
  // within this same loop, after the ones already waiting.
  for (std::size_t i = 0; i < _events.size(); ++i) {
    const PendingEvent e = _events[i];
    if (StillCurrent(e)) Dispatch(e);
  }
  _events.clear();
  _suppressed.clear();
  _draining = false;
}

namespace {

// The objects that hear about one side of an event: the collider's object, then its body's object.
int Receivers(Collider2D* self, Rigidbody2D* body, GameObject* out[2]) {
  int n = 0;
  out[n++] = self->gameObject();
  if (body && body->gameObject() != self->gameObject()) out[n++] = body->gameObject();
  return n;
}

template <class Fn>
void CallEach(GameObject* go, const char* hook, Fn&& fn) {
  // Snapshot first: a handler may add or destroy components of this object.
  std::vector<Ref<Component>> comps;
  comps.reserve(go->components().size());
  for (const auto& c : go->components())
    if (c.get() != go->transform()) comps.emplace_back(c.get());
  for (const Ref<Component>& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    try {
      fn(c);
    } catch (const std::exception& e) {
      Debug::LogError(std::string(hook) + " of " + c->KindName() + " on '" + go->Path() + "' threw: " + e.what());
    } catch (...) {
      Debug::LogError(std::string(hook) + " of " + c->KindName() + " threw a non-standard exception");
    }
  }
}

}  // namespace

void PhysicsSystem::Dispatch(const PendingEvent& e) {
  for (int side = 0; side < 2; ++side) {
    // Looked up again for each side: the first side's handlers may have destroyed anything.
    Collider2D* self = side == 0 ? e.a.get() : e.b.get();
    Collider2D* other = side == 0 ? e.b.get() : e.a.get();
    if (!self || !other) return;
    Rigidbody2D* selfBody = side == 0 ? e.bodyA.get() : e.bodyB.get();
    Rigidbody2D* otherBody = side == 0 ? e.bodyB.get() : e.bodyA.get();
    GameObject* receivers[2];
    const int count = Receivers(self, selfBody, receivers);
    const Ref<GameObject> second = count > 1 ? Ref<GameObject>(receivers[1]) : Ref<GameObject>();

    if (e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit) {
      const bool enter = e.kind == EventKind::TriggerEnter;
      const char* hook = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
      for (int r = 0; r < count; ++r) {
        GameObject* go = r == 0 ? self->gameObject() : second.get();
        if (!go || !e.a.get() || !e.b.get()) break;
        CallEach(go, hook, [&](Component* c) {
          if (enter)
            c->OnTriggerEnter2D(other);
          else
            c->OnTriggerExit2D(other);
        });
      }
      continue;
    }

    const bool enter = e.kind == EventKind::CollisionEnter;
    Collision2D col;
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = otherBody;
    col.otherRigidbody = selfBody;
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    if (enter) {
      // The normal points from the other collider towards the receiver.
      const Vec2 n = side == 0 ? -e.normal : e.normal;
      for (int i = 0; i < e.pointCount; ++i) col.contacts.push_back({e.points[static_cast<std::size_t>(i)], n});
      col.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    }
    const char* hook = enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
    for (int r = 0; r < count; ++r) {
      GameObject* go = r == 0 ? self->gameObject() : second.get();
      if (!go || !e.a.get() || !e.b.get()) break;
      CallEach(go, hook, [&](Component* c) {
        if (enter)
          c->OnCollisionEnter2D(col);
        else
          c->OnCollisionExit2D(col);
      });
    }
  }
}

}  // namespace eng
