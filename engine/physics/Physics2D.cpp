// Physics2D: the static API, forwarding to the current World's PhysicsSystem.
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng::Physics2D {

namespace {
// Translates the static calls into calls on one PhysicsSystem, which is looked up again on each
// call and added to the World if it has none. Nothing is cached here, so after a change of current
// World the next call goes to the new one. List queries hand a vector down to be filled and return
// it; single-result queries run the same list query and keep its front element, relying on the
// order the system leaves.
PhysicsSystem& System() { return *World::Current().GetOrAddSystem<PhysicsSystem>(); }
}  // namespace

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return System().Raycast(origin, direction, distance, layerMask);
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  System().RaycastAll(origin, direction, distance, layerMask, out);
  return out;
}

RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  // With true, a collider overlapping the start ends the search at once, oldest first; otherwise
  // the swept hits are sorted by distance and cut to one. No hit gives a default RaycastHit2D.
  System().CircleCastAll(origin, radius, direction, distance, layerMask, true, out);
  return out.empty() ? RaycastHit2D{} : out.front();
}

std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  System().CircleCastAll(origin, radius, direction, distance, layerMask, false, out);
  return out;
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  System().OverlapCircle(point, radius, layerMask, out);
  return out;
}

int OverlapCircleNonAlloc(Vec2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
  // The system clears the vector before filling it, so its size is this query's count and old
  // entries never add to it.
  System().OverlapCircle(point, radius, layerMask, results);
  return static_cast<int>(results.size());
}

Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  System().OverlapCircle(point, radius, layerMask, out);
  // The list is sorted by instance id, so with ids 7 and 12 touching, 7 is returned.
  return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  System().OverlapBox(point, size, angle, layerMask, out);
  return out;
}

Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  // A side of zero still works: size (2, 0) is tested with half extents 1 and 0.0001.
  System().OverlapBox(point, size, angle, layerMask, out);
  return out.empty() ? nullptr : out.front();
}

Collider2D* OverlapPoint(Vec2 point, int layerMask) {
  std::vector<Collider2D*> out;
  System().OverlapPoint(point, layerMask, out);
  return out.empty() ? nullptr : out.front();
}

void SyncTransforms() { System().SyncTransforms(); }

Vec2 gravity() { return System().gravity(); }
void SetGravity(Vec2 g) { System().SetGravity(g); }

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  System().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) { return System().GetIgnoreLayerCollision(layerA, layerB); }

}  // namespace eng::Physics2D
