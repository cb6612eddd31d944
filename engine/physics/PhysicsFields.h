// PhysicsFields: registration of the physics components and their editor-set fields for prefabs,
// scene files and Tiled maps. Depends on engine_res (ComponentRegistry) and the physics components.
#pragma once

namespace eng {

/// Registers Rigidbody2D, Collider2D (abstract, shared fields), BoxCollider2D and CircleCollider2D
/// with ComponentRegistry, with the fields: Rigidbody2D bodyType ("Dynamic", "Kinematic", "Static"),
/// isKinematic, gravityScale, mass, freezeRotation, simulated, velocity; colliders isTrigger and offset;
/// BoxCollider2D size; CircleCollider2D radius. Safe to call more than once. Main thread, at start-up.
void RegisterPhysicsKinds();

}  // namespace eng
