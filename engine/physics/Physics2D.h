// Physics2D: the game-facing 2D physics API of the current World: ray, circle and box queries with
// layer masks, gravity and the layer collision matrix. Depends on PhysicsTypes; runs on PhysicsSystem.
#pragma once

#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

/// Queries and settings of the current World's 2D physics (created on first use). Every query first
/// brings moved transforms into the simulation, so objects moved by setting their transform are found
/// at their new place. Queries include trigger colliders, ignore the layer collision matrix, and skip
/// colliders that are disabled, on inactive objects or on bodies out of the simulation. Layer masks
/// are bit masks of layers 0..31 (layer 3 is mask 8). Main thread only; not from Box2D callbacks.
namespace Physics2D {

/// Every layer.
inline constexpr int kAllLayers = -1;
/// The layer that default-mask queries leave out.
inline constexpr int kIgnoreRaycastLayer = 2;
/// What queries test when no mask is given: every layer but kIgnoreRaycastLayer.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
/// Longest cast, world units; longer (or infinite) distances are cut to it.
inline constexpr float kMaxCastDistance = 100000.0f;
/// Box2D solver iterations per fixed step.
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

/// The nearest collider on a layer in `layerMask` along the ray from `origin` in `direction` (need not
/// be normalised) within `distance` units. A ray that starts inside a collider reports that collider at
/// distance 0 (lowest instance id first when several contain the origin). A zero direction or distance
/// finds only colliders containing the origin.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kMaxCastDistance,
                     int layerMask = kDefaultRaycastLayers);
/// Every collider along the ray, nearest first (start-inside hits first, at distance 0).
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kMaxCastDistance,
                                     int layerMask = kDefaultRaycastLayers);

/// Sweeps a circle of `radius` from `origin` along `direction` for `distance` units and returns the
/// first collider it touches. A circle that overlaps a collider at the start reports it at distance 0;
/// a zero-length cast is therefore an overlap test. Swept hits are found to within about 0.01 units.
RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = 0.0f,
                        int layerMask = kDefaultRaycastLayers);
/// Every collider the swept circle touches, nearest first.
std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance = 0.0f,
                                        int layerMask = kDefaultRaycastLayers);

/// Every collider touching or inside the circle, in creation order.
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask = kDefaultRaycastLayers);
/// The same into `results` (cleared first), so a caller can reuse its vector; returns the count.
int OverlapCircleNonAlloc(Vec2 point, float radius, std::vector<Collider2D*>& results,
                          int layerMask = kDefaultRaycastLayers);
/// The first (oldest) collider touching the circle, or nullptr.
Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = kDefaultRaycastLayers);
/// Every collider touching the box of `size` centred on `point`, rotated by `angle` degrees.
std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle = 0.0f,
                                       int layerMask = kDefaultRaycastLayers);
Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle = 0.0f, int layerMask = kDefaultRaycastLayers);
/// The first (oldest) collider containing the point, or nullptr.
Collider2D* OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);

/// Brings every moved transform and changed collider into the simulation now (queries and steps do
/// this themselves).
void SyncTransforms();

/// Gravity, world units/s^2; default (0, -9.81).
Vec2 gravity();
void SetGravity(Vec2 gravity);

/// Stops (ignore = true) or restores contacts and trigger overlaps between colliders on layers a and b
/// (symmetric; a == b is allowed). Queries are not affected. Layers outside 0..31 are ignored.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
/// True when contacts between the two layers are switched off.
bool GetIgnoreLayerCollision(int layerA, int layerB);

}  // namespace Physics2D

}  // namespace eng
