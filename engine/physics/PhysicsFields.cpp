// PhysicsFields: the physics components in the component registry.
#include "engine/physics/PhysicsFields.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/res/ComponentRegistry.h"

namespace eng {

// Describes the physics components to the registry as named, typed properties, each a pair of
// captureless lambdas that read and write through the component's own getter and setter. Fields
// common to the colliders are declared once on Collider2D, and the box and circle kinds link to it
// as their base and add just their own dimension.
void RegisterPhysicsKinds() {
  // These strings are the spellings that data uses for a body type, so renaming one breaks
  // existing files even though the code still compiles.
  ComponentRegistry::RegisterEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                                    {"Kinematic", RigidbodyType2D::Kinematic},
                                                    {"Static", RigidbodyType2D::Static}});

  // Writes go through the setters rather than to fields, so a loaded value takes the same path as
  // one set by game code. Both bodyType and isKinematic are exposed, each with its own setter.
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D")
      .Property<RigidbodyType2D>(
          "bodyType", [](const Rigidbody2D& r) { return r.bodyType(); },
          [](Rigidbody2D& r, RigidbodyType2D v) { r.SetBodyType(v); })
      .Property<bool>(
          "isKinematic", [](const Rigidbody2D& r) { return r.isKinematic(); },
          [](Rigidbody2D& r, bool v) { r.SetIsKinematic(v); })
      .Property<float>(
          "gravityScale", [](const Rigidbody2D& r) { return r.gravityScale(); },
          [](Rigidbody2D& r, float v) { r.SetGravityScale(v); })
      .Property<float>(
          "mass", [](const Rigidbody2D& r) { return r.mass(); }, [](Rigidbody2D& r, float v) { r.SetMass(v); })
      .Property<bool>(
          "freezeRotation", [](const Rigidbody2D& r) { return r.freezeRotation(); },
          [](Rigidbody2D& r, bool v) { r.SetFreezeRotation(v); })
      .Property<bool>(
          "simulated", [](const Rigidbody2D& r) { return r.simulated(); },
          [](Rigidbody2D& r, bool v) { r.SetSimulated(v); })
      .Property<Vec2>(
          "velocity", [](const Rigidbody2D& r) { return r.velocity(); },
          [](Rigidbody2D& r, Vec2 v) { r.SetVelocity(v); });

  // A property added here is meant for every collider kind that names Collider2D as its base, so
  // it need not be repeated below.
  ComponentRegistry::Register<Collider2D>("Collider2D")
      .Property<bool>(
          "isTrigger", [](const Collider2D& c) { return c.isTrigger(); },
          [](Collider2D& c, bool v) { c.SetIsTrigger(v); })
      .Property<Vec2>(
          "offset", [](const Collider2D& c) { return c.offset(); }, [](Collider2D& c, Vec2 v) { c.SetOffset(v); });

  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D")
      .Base<Collider2D>()
      .Property<Vec2>(
          "size", [](const BoxCollider2D& c) { return c.size(); }, [](BoxCollider2D& c, Vec2 v) { c.SetSize(v); });

  // A new collider kind follows this pattern: its own name, the Collider2D base, then the fields
  // that shape it.
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D")
      .Base<Collider2D>()
      .Property<float>(
          "radius", [](const CircleCollider2D& c) { return c.radius(); },
          [](CircleCollider2D& c, float v) { c.SetRadius(v); });
}

}  // namespace eng
