// PhysicsSystem: the World's 2D simulation over Box2D — syncs transforms, steps, finds trigger overlaps,
// and dispatches trigger and collision callbacks. Depends on core World, Box2D (in the sources only).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
class b2Contact;

namespace eng {

class Collider2D;
class Rigidbody2D;

/// The 2D physics of one World; colliders and bodies create it on first use
/// (`World::Current().GetOrAddSystem<PhysicsSystem>()`), and Physics2D forwards to it.
///
/// Each fixed step (`OnFixedStep`, after every FixedUpdate): (1) moved transforms and changed
/// colliders are brought into Box2D, (2) Box2D steps by Time::fixedDeltaTime() with 8 velocity and 3
/// position iterations, (3) moved bodies are written back to their transforms, (4) our own overlap
/// pass finds trigger enter/exit for every pair in which at least one collider has a body (so a
/// kinematic player enters static volumes), (5) buffered callbacks are dispatched: collision
/// enter/exit in the order Box2D reported them, then trigger exits, then trigger enters.
///
/// Callbacks go to every component of both colliders' objects (and of the body's object when a
/// collider sits on a child). They may create, destroy, deactivate and move anything: events are
/// buffered and delivered after Box2D returns; an event whose collider has been freed is dropped.
/// Disabling a collider or its body ends its overlaps at once with exit callbacks. Main thread only.
class PhysicsSystem final : public EngineSystem, private TransformWatcher {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  void OnFixedStep() override;
  /// Physics runs before other systems within a fixed step.
  int Order() const override { return -100; }

  /// One simulation step of `dt` seconds with the phases listed above (OnFixedStep uses 0.02 s).
  void Step(float dt);
  /// Brings moved transforms, changed layers and changed collider settings into Box2D.
  void SyncTransforms() { Sync(true); }

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  /// True when colliders on the two layers may touch (the matrix does not ignore the pair).
  bool LayersCollide(int layerA, int layerB) const {
    return (_collisionMask[static_cast<std::size_t>(layerA & 31)] >> (layerB & 31) & 1u) != 0;
  }

  // ---- queries (see Physics2D for the rules) ----
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
  void RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask, std::vector<RaycastHit2D>& out);
  void CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask, bool firstOnly,
                     std::vector<RaycastHit2D>& out);
  void OverlapCircle(Vec2 point, float radius, int layerMask, std::vector<Collider2D*>& out);
  void OverlapBox(Vec2 point, Vec2 size, float angleDegrees, int layerMask, std::vector<Collider2D*>& out);
  void OverlapPoint(Vec2 point, int layerMask, std::vector<Collider2D*>& out);

  /// Number of trigger overlaps currently tracked (diagnostics and tests).
  std::size_t triggerPairCount() const { return _triggerPairs.size(); }
  /// The Box2D world (for debug drawing); do not create or destroy bodies in it.
  b2World* box2dWorld() const { return _world.get(); }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  // ---- called by the components ----
  /// Adds an enabled collider to the simulation (attached to its nearest body at the next sync).
  void Register(Collider2D* collider);
  /// Ends the collider's overlaps and contacts (exit callbacks, delivered at once unless a step or a
  /// delivery is running) and removes it from the simulation. `deliver` false (used by destructors)
  /// leaves the exits queued, so that no game code runs from a destructor.
  void Unregister(Collider2D* collider, bool deliver = true);
  void Register(Rigidbody2D* body);
  /// Ends the overlaps of the body's colliders and removes the Box2D body; the colliders re-attach
  /// (to a parent body or as static colliders) at the next sync.
  void Unregister(Rigidbody2D* body, bool deliver = true);
  /// A collider's shape or trigger setting changed: it is rebuilt at the next sync.
  void MarkShapeDirty(Collider2D* collider);
  /// A body's simulated flag changed: (de)activates its Box2D body and ends its overlaps.
  void OnSimulatedChanged(Rigidbody2D* body);
  /// A body's type, mass or rotation lock changed: recomputes its mass.
  void ApplyMass(Rigidbody2D* body);

  class ContactListener;
  class ContactFilter;
  friend class ContactListener;
  friend class ContactFilter;

  enum class EventKind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  struct PendingEvent {
    EventKind kind = EventKind::TriggerEnter;
    Ref<Collider2D> a, b;
    std::uint64_t idA = 0, idB = 0;
    Ref<Rigidbody2D> bodyA, bodyB;  // bodies at the time of the event (receivers)
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    Vec2 normal{};  // from a towards b
    Vec2 velocityA{}, velocityB{};
  };
  struct TriggerPair {
    std::uint64_t idA = 0, idB = 0;  // instance ids, idA < idB
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool operator<(const TriggerPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const TriggerPair& o) const { return idA == o.idA && idB == o.idB; }
  };

  void OnBeginContact(b2Contact* contact);
  void OnEndContact(b2Contact* contact);
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
  void ResolveAttachments();
  Rigidbody2D* FindBodyFor(const Collider2D* collider) const;
  void SyncBody(Rigidbody2D* body);
  /// A watched transform or one of its parents changed: its bodies and colliders sync at the next
  /// query (queries do not scan every collider).
  void OnTransformChanged(Transform* transform) override;
  /// The layer of a watched object changed: its colliders take it at the next step.
  void OnLayerChanged(Transform* transform) override;
  void ListMoved(Transform* transform, bool layer);
  void Watch(Transform* transform);
  /// Stops watching the transform when no body or collider of this system is left on it.
  void Unwatch(Transform* transform);
  /// Empties the lists of what moved after a pass over everything; layer changes stay listed unless
  /// the pass took them.
  void ClearMoved(bool layersTaken);
  struct SyncEntry;
  /// Queries sync without `layers`: they read layers live, and only contacts need the cached copy.
  void Sync(bool layers);
  void SyncCollider(SyncEntry& entry, bool layers);
  void Attach(Collider2D* collider, Rigidbody2D* body);
  void DestroyFixture(Collider2D* collider);
  void BuildFixture(Collider2D* collider);
  void RefilterAll();
  void WriteBack();
  void FindTriggerPairs(std::vector<TriggerPair>& out);
  void UpdateTriggerPairs();
  void EndTriggerPairsOf(const Collider2D* collider);
  void EndTriggerPairsOfBody(const Rigidbody2D* body);
  void QueueTrigger(EventKind kind, Collider2D* a, Collider2D* b);
  void Enqueue(PendingEvent event);
  /// Delivers buffered events unless a step or another delivery is running.
  void DrainIfIdle();
  void Drain();
  void Dispatch(const PendingEvent& event);
  /// False for an enter whose pair already ended before it could be delivered (a handler disabled one
  /// side); its exit is then dropped as well, so every delivered enter has exactly one exit.
  bool StillCurrent(const PendingEvent& event);
  bool Passes(const Collider2D* collider, int layerMask) const;

  std::unique_ptr<b2World> _world;
  std::unique_ptr<ContactListener> _listener;
  std::unique_ptr<ContactFilter> _filter;
  // What the sync polls for each collider, kept dense because every query walks all of them.
  struct SyncEntry {
    Collider2D* collider = nullptr;
    const Transform* transform = nullptr;
    const GameObject* gameObject = nullptr;
    std::uint64_t version = 0;          // chain version at the last sync
    const Transform* parent = nullptr;  // parent at the last sync (re-parenting check)
    std::uint32_t state = 0;            // object state version at the last sync
    bool followsBody = false;           // on its body's own transform: moves are the body's business
    bool dirty = true;                  // shape, offset or trigger flag changed
    bool moved = false;                 // listed in _movedColliders
    bool layerChanged = false;          // its object's layer changed: taken at the next step
  };
  std::vector<Collider2D*> _colliders;  // registration order, same index as _sync
  std::vector<SyncEntry> _sync;
  // Syncs bring in only what moved or changed layers since the last sync (indices into _sync and
  // _bodies, listed by the transform watch), unless something was registered, attached or reshaped:
  // then they pass over everything.
  std::vector<std::size_t> _movedColliders;
  std::vector<std::size_t> _movedBodies;
  const Transform* _writingBack = nullptr;  // the body's transform the write-back is moving
  bool _queryDirty = true;
  std::vector<Rigidbody2D*> _bodies;  // registration order
  std::array<std::uint32_t, 32> _collisionMask{};
  std::vector<TriggerPair> _triggerPairs;  // sorted
  std::vector<TriggerPair> _scratchPairs;
  std::vector<PendingEvent> _events;
  struct Suppressed {
    bool trigger;
    std::uint64_t idA, idB;
  };
  std::vector<Suppressed> _suppressed;
  bool _attachDirty = false;
  bool _stepping = false;
  bool _draining = false;
};

}  // namespace eng
