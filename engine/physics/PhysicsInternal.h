// PhysicsInternal: helpers shared by the physics sources (Box2D conversions, shape tests).
// Private to engine/physics; never included by a public header.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {
class Collider2D;

namespace physics_detail {

/// Shapes thinner than this (world units) take part in nothing: Box2D cannot build them.
inline constexpr float kMinShapeExtent = 0.005f;
/// Two shapes closer than this count as touching in overlap tests, world units.
inline constexpr float kTouchTolerance = 1e-5f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline b2BodyType ToB2Type(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

/// A number that changes whenever the transform or one of its parents changes or the chain of parents
/// changes (like Transform::worldVersion, but inline: the sync polls every collider before each query).
inline std::uint64_t ChainVersion(const Transform* t) {
  std::uint64_t v = 0;
  for (; t; t = t->parent())
    v = v * 1000003ull + t->localVersion() + (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)) << 20);
  return v;
}

/// The rotation about the view axis that a body takes from a transform, radians.
inline float BodyAngle(const Transform* t) { return t->rotation().EulerAngles().z * Mathf::kDeg2Rad; }

inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

/// Exact overlap of two shapes: the polygons' Box2D skin (b2_polygonRadius) is left out, so boxes
/// count as touching only when their outlines meet.
inline bool ShapesTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
  b2DistanceInput in;
  in.proxyA.Set(&a, 0);
  in.proxyB.Set(&b, 0);
  in.transformA = xa;
  in.transformB = xb;
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  const float ra = a.GetType() == b2Shape::e_circle ? a.m_radius : 0.0f;
  const float rb = b.GetType() == b2Shape::e_circle ? b.m_radius : 0.0f;
  return out.distance <= ra + rb + kTouchTolerance;
}

/// Adapts a callable to Box2D's AABB query callback.
template <class Fn>
class QueryAdapter final : public b2QueryCallback {
 public:
  explicit QueryAdapter(Fn& fn) : _fn(fn) {}
  bool ReportFixture(b2Fixture* fixture) override {
    _fn(fixture);
    return true;
  }

 private:
  Fn& _fn;
};

template <class Fn>
void QueryAABB(const b2World& world, const b2AABB& box, Fn&& fn) {
  QueryAdapter<std::remove_reference_t<Fn>> adapter(fn);
  world.QueryAABB(&adapter, box);
}

/// Adapts a callable to Box2D's ray cast callback (the callable returns Box2D's clip value).
template <class Fn>
class RayAdapter final : public b2RayCastCallback {
 public:
  explicit RayAdapter(Fn& fn) : _fn(fn) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return _fn(fixture, point, normal, fraction);
  }

 private:
  Fn& _fn;
};

}  // namespace physics_detail
}  // namespace eng
