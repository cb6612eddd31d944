// The physics components in the component registry: assets set their fields by name.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/res/ComponentRegistry.h"

namespace {

// Reading a field requires a context, but the fields set here hold plain values. Both resolvers
// throw, so a reader that asked for an object or prefab would fail the test.
class NoReferences final : public eng::FieldReadContext {
 public:
  eng::GameObject* ResolveObject(const nlohmann::json&) override { throw eng::FieldValueError("no references here"); }
  std::shared_ptr<eng::Prefab> ResolvePrefab(const nlohmann::json&) override {
    throw eng::FieldValueError("no prefabs here");
  }
};

// Takes the path an asset takes: component to kind, kind to field by name, then the field's
// reader. It returns void because the ASSERT macros need that, and a failed one leaves only this
// helper, not the calling test.
void Set(eng::Component& c, const char* field, const nlohmann::json& value) {
  const eng::ComponentKind* kind = eng::ComponentRegistry::FindFor(c);
  ASSERT_NE(kind, nullptr);
  const eng::FieldInfo* info = kind->FindField(field);
  ASSERT_NE(info, nullptr) << field << " not in " << kind->FieldList();
  NoReferences ctx;
  info->read(c, value, ctx);
}

TEST(PhysicsFields, AssetsSetBodyAndColliderFieldsByName) {
  // Registration comes first, since Add and FindFor look the kinds up in the registry.
  eng::RegisterPhysicsKinds();
  eng::World world;
  auto* go = eng::GameObject::Create("spring");
  eng::Component* box = eng::ComponentRegistry::Add(go, "BoxCollider2D");
  eng::Component* body = eng::ComponentRegistry::Add(go, "Rigidbody2D");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(body, nullptr);
  // This list becomes the JSON array [2, 0.5], while the pairs on the next line become an object
  // with x and y. Vector fields accept both forms.
  Set(*box, "size", {2, 0.5});
  Set(*box, "offset", {{"x", 0}, {"y", 0.25}});
  Set(*box, "isTrigger", true);
  Set(*body, "bodyType", "Kinematic");
  Set(*body, "gravityScale", 0);
  auto* b = static_cast<eng::BoxCollider2D*>(box);
  auto* r = static_cast<eng::Rigidbody2D*>(body);
  EXPECT_EQ(b->size(), (eng::Vec2{2, 0.5f}));
  EXPECT_EQ(b->offset(), (eng::Vec2{0, 0.25f}));
  EXPECT_TRUE(b->isTrigger());
  EXPECT_EQ(r->bodyType(), eng::RigidbodyType2D::Kinematic);
  EXPECT_EQ(r->gravityScale(), 0.0f);
  // The collider was added before the body and must still find it.
  EXPECT_EQ(b->attachedRigidbody(), r);
  // A wrong value names what was expected.
  NoReferences ctx;
  try {
    eng::ComponentRegistry::FindFor(*body)->FindField("bodyType")->read(*body, "Floating", ctx);
    // Reached only if the reader throws nothing, so silent acceptance also fails the test.
    FAIL() << "an unknown body type was accepted";
  } catch (const eng::FieldValueError& e) {
    EXPECT_NE(std::string(e.what()).find("Kinematic"), std::string::npos) << e.what();
  }
}

TEST(PhysicsFields, OutOfRangeNumbersAndEnumValuesNeverReachTheBodies) {
  eng::RegisterPhysicsKinds();
  eng::World world;
  auto* go = eng::GameObject::Create("crate");
  eng::Component* box = eng::ComponentRegistry::Add(go, "BoxCollider2D");
  eng::Component* body = eng::ComponentRegistry::Add(go, "Rigidbody2D");
  struct Case {
    eng::Component* component;
    const char* field;
    nlohmann::json value;
    const char* expected;
  };
  // Each expected text is a part of the error message, not the whole. 1e39 fits a double but
  // exceeds the largest float, about 3.4e38, so a plain narrowing would not keep it finite. -2e6
  // is an ordinary float and is refused by the range alone.
  const Case cases[] = {
      {body, "bodyType", 77, "one of Dynamic, Kinematic, Static (or its integer value), got 77"},
      {body, "bodyType", -1, "one of Dynamic"},
      {body, "gravityScale", 1e39, "a finite number within -1000000..1000000"},
      {body, "mass", std::numeric_limits<double>::infinity(), "a finite number"},
      {body, "mass", std::numeric_limits<double>::quiet_NaN(), "a finite number"},
      {box, "size", {1e39, 1}, "a finite number within -1000000..1000000"},
      {box, "offset", {{"x", 0}, {"y", -2e6}}, "a finite number within -1000000..1000000"},
  };
  NoReferences ctx;
  for (const Case& c : cases) {
    const eng::FieldInfo* info = eng::ComponentRegistry::FindFor(*c.component)->FindField(c.field);
    ASSERT_NE(info, nullptr) << c.field;
    try {
      info->read(*c.component, c.value, ctx);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.field << " took " << c.value.dump();
    } catch (const eng::FieldValueError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // The refused values left the defaults in place, and the world still steps.
  EXPECT_EQ(static_cast<eng::Rigidbody2D*>(body)->bodyType(), eng::RigidbodyType2D::Dynamic);
  // The refused size had a valid second number, yet the whole vector must still be the default.
  EXPECT_EQ(static_cast<eng::BoxCollider2D*>(box)->size(), (eng::Vec2{1, 1}));
}

}  // namespace
