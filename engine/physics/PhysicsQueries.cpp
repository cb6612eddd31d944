// PhysicsSystem queries: ray casts (with start-inside hits), circle casts and shape overlaps.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

using physics_detail::ColliderOf;
using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {

RaycastHit2D MakeHit(Collider2D* c, Vec2 point, Vec2 normal, float distance, float fraction, Vec2 centroid) {
  RaycastHit2D h;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.fraction = fraction;
  h.centroid = centroid;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.transform = c->transform();
  return h;
}

bool Nearer(const RaycastHit2D& a, const RaycastHit2D& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

bool Older(const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); }

// Cast lengths: negative or NaN become 0, very long or infinite ones are cut.
float ClampDistance(float d) { return d > 0.0f ? std::min(d, Physics2D::kMaxCastDistance) : 0.0f; }

}  // namespace

bool PhysicsSystem::Passes(const Collider2D* c, int layerMask) const {
  // The live layer: query syncs skip the layer poll, so the cached copy may be one change behind.
  return (static_cast<unsigned>(layerMask) >> static_cast<unsigned>(c->gameObject()->layer()) & 1u) != 0;
}

void PhysicsSystem::OverlapPoint(Vec2 point, int layerMask, std::vector<Collider2D*>& out) {
  Sync(false);
  out.clear();
  b2AABB box;
  box.lowerBound = box.upperBound = ToB2(point);
  physics_detail::QueryAABB(*_world, box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (c && Passes(c, layerMask) && f->TestPoint(ToB2(point))) out.push_back(c);
  });
  std::sort(out.begin(), out.end(), Older);
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  const Vec2 dir = direction.Normalized();
  distance = ClampDistance(distance);
  // A ray whose end does not move off its start in float (a tiny distance far from the world's
  // origin) or that is not finite cannot be walked (Box2D asserts on it): like a zero-length ray, it
  // only hits what holds its origin.
  const Vec2 end = origin + dir * distance;
  const Vec2 span = end - origin;
  if (distance <= 0.0f || dir == Vec2{} || !(span.x * span.x + span.y * span.y > 0.0f) || !std::isfinite(end.x) ||
      !std::isfinite(end.y)) {
    std::vector<Collider2D*> inside;
    OverlapPoint(origin, layerMask, inside);  // syncs
    if (!inside.empty()) return MakeHit(inside.front(), origin, -dir, 0.0f, 0.0f, origin);
    return {};
  }
  Sync(false);

  // One walk of the broad phase along the ray answers both questions: every collider around the
  // origin lies on the ray's first point, so the walk passes it too. A ray that starts inside
  // colliders hits the oldest of them at distance 0; otherwise the nearest hit wins, equal distances
  // going to the older collider so that results never depend on tree order.
  struct Walk {
    const PhysicsSystem& system;
    const b2BroadPhase& broadPhase;
    int layerMask;
    Collider2D* inside = nullptr;
    Collider2D* best = nullptr;
    b2Vec2 bestPoint{0.0f, 0.0f}, bestNormal{0.0f, 0.0f};
    float bestFraction = 2.0f;

    // The broad phase's ray callback: the clip value for the rest of the walk (Box2D's rules).
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      Collider2D* c = ColliderOf(f);
      if (!c || !system.Passes(c, layerMask)) return input.maxFraction;
      if (f->TestPoint(input.p1) && (!inside || Older(c, inside))) inside = c;
      b2RayCastOutput out;
      if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
      const float fraction = out.fraction;
      if (fraction < bestFraction || (fraction == bestFraction && Older(c, best))) {
        best = c;
        bestPoint = (1.0f - fraction) * input.p1 + fraction * input.p2;
        bestNormal = out.normal;
        bestFraction = fraction;
      }
      return fraction;
    }
  };
  const b2BroadPhase& broadPhase = _world->GetContactManager().m_broadPhase;
  Walk walk{*this, broadPhase, layerMask};
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(end);
  input.maxFraction = 1.0f;
  broadPhase.RayCast(&walk, input);
  if (walk.inside) return MakeHit(walk.inside, origin, -dir, 0.0f, 0.0f, origin);
  if (!walk.best) return {};
  return MakeHit(walk.best, FromB2(walk.bestPoint), FromB2(walk.bestNormal), walk.bestFraction * distance,
                 walk.bestFraction, FromB2(walk.bestPoint));
}

void PhysicsSystem::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                               std::vector<RaycastHit2D>& out) {
  out.clear();
  std::vector<Collider2D*> inside;
  OverlapPoint(origin, layerMask, inside);  // syncs
  const Vec2 dir = direction.Normalized();
  for (Collider2D* c : inside) out.push_back(MakeHit(c, origin, -dir, 0.0f, 0.0f, origin));
  distance = ClampDistance(distance);
  if (distance <= 0.0f || dir == Vec2{}) return;
  const std::size_t firstRayHit = out.size();
  auto report = [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    Collider2D* c = ColliderOf(f);
    if (!c || !Passes(c, layerMask)) return -1.0f;
    if (std::find(inside.begin(), inside.end(), c) != inside.end()) return 1.0f;
    out.push_back(MakeHit(c, FromB2(point), FromB2(normal), fraction * distance, fraction, FromB2(point)));
    return 1.0f;  // keep going: every hit is wanted
  };
  physics_detail::RayAdapter<decltype(report)> adapter(report);
  _world->RayCast(&adapter, ToB2(origin), ToB2(origin + dir * distance));
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstRayHit), out.end(), Nearer);
}

void PhysicsSystem::OverlapCircle(Vec2 point, float radius, int layerMask, std::vector<Collider2D*>& out) {
  Sync(false);
  out.clear();
  b2CircleShape circle;
  circle.m_radius = std::fabs(radius);
  const b2Transform xf(ToB2(point), b2Rot(0.0f));
  b2AABB box;
  circle.ComputeAABB(&box, xf, 0);
  physics_detail::QueryAABB(*_world, box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (c && Passes(c, layerMask) &&
        physics_detail::ShapesTouch(circle, xf, *f->GetShape(), f->GetBody()->GetTransform()))
      out.push_back(c);
  });
  std::sort(out.begin(), out.end(), Older);
}

void PhysicsSystem::OverlapBox(Vec2 point, Vec2 size, float angleDegrees, int layerMask,
                               std::vector<Collider2D*>& out) {
  Sync(false);
  out.clear();
  // A box thinner than Box2D can build is tested as a thin sliver, which is what it is.
  constexpr float kMinHalf = 1e-4f;
  b2PolygonShape box;
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinHalf), std::max(std::fabs(size.y) * 0.5f, kMinHalf));
  const b2Transform xf(ToB2(point), b2Rot(angleDegrees * Mathf::kDeg2Rad));
  b2AABB aabb;
  box.ComputeAABB(&aabb, xf, 0);
  physics_detail::QueryAABB(*_world, aabb, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (c && Passes(c, layerMask) && physics_detail::ShapesTouch(box, xf, *f->GetShape(), f->GetBody()->GetTransform()))
      out.push_back(c);
  });
  std::sort(out.begin(), out.end(), Older);
}

void PhysicsSystem::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, int layerMask,
                                  bool firstOnly, std::vector<RaycastHit2D>& out) {
  out.clear();
  std::vector<Collider2D*> overlapping;
  OverlapCircle(origin, radius, layerMask, overlapping);  // syncs
  const Vec2 dir = direction.Normalized();
  for (Collider2D* c : overlapping) {
    out.push_back(MakeHit(c, origin, -dir, 0.0f, 0.0f, origin));
    if (firstOnly) return;
  }
  distance = ClampDistance(distance);
  if (distance <= 0.0f || dir == Vec2{}) return;

  b2CircleShape circle;
  circle.m_radius = std::fabs(radius);
  const b2Transform start(ToB2(origin), b2Rot(0.0f));
  const b2Vec2 translation = ToB2(dir * distance);
  b2AABB a, b, sweep;
  circle.ComputeAABB(&a, start, 0);
  circle.ComputeAABB(&b, b2Transform(start.p + translation, b2Rot(0.0f)), 0);
  sweep.Combine(a, b);
  physics_detail::QueryAABB(*_world, sweep, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (!c || !Passes(c, layerMask)) return;
    if (std::find(overlapping.begin(), overlapping.end(), c) != overlapping.end()) return;
    b2ShapeCastInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&circle, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB = start;
    in.translationB = translation;
    b2ShapeCastOutput res;
    if (!b2ShapeCast(&res, &in) || res.lambda < 0.0f || res.lambda > 1.0f) return;
    Vec2 normal = FromB2(res.normal).Normalized();
    if (Vec2::Dot(normal, dir) > 0.0f) normal = -normal;  // face the caster
    const float d = res.lambda * distance;
    out.push_back(MakeHit(c, FromB2(res.point), normal, d, res.lambda, origin + dir * d));
  });
  std::sort(out.begin(), out.end(), Nearer);
  if (firstOnly && out.size() > 1) out.resize(1);
}

}  // namespace eng
