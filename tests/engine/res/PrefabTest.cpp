// Prefabs, field errors, resources by path and cloning.
#include <gtest/gtest.h>

#include "engine/core/JsonLimits.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/res/AssetError.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "tests/engine/res/ResTestKinds.h"

using namespace eng;
using Testing::Probe;

namespace {
// Covers the way from JSON text to live objects: Prefab::Parse checks the text, Resources finds
// and caches assets by path, and Instantiate builds the tree or clones an existing one. SetUp
// registers the Probe kind, whose fields the assets set, and points Resources at the fixture
// folder. Probe also records what it saw in Awake, which lets the tests check that fields and
// references are in place before Awake runs. Failures are expected as AssetError, which carries
// file, object, field and problem separately.
class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Testing::RegisterKinds();
    Resources::SetRoots({RES_FIXTURES "/resources"});
  }
  World _world{WorldSettings{1.0 / 60.0}};
};
}  // namespace

// The expected values come from the UI/ShopPanel asset in the fixture folder, so a change to that
// asset has to be matched here.
TEST_F(PrefabTest, InstantiatedPrefabHasEveryFieldSetBeforeAwake) {
  auto prefab = Resources::Load<Prefab>("UI/ShopPanel");
  ASSERT_NE(prefab, nullptr);
  GameObject* panel = Instantiate(prefab);
  ASSERT_NE(panel, nullptr);
  auto* p = panel->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  // Probe starts with valueAtAwake at -1 and value at 0, so a 3 proves both that Awake ran and
  // that the field was set before it.
  EXPECT_EQ(p->valueAtAwake, 3);
  EXPECT_TRUE(p->buttonResolvedAtAwake);
  EXPECT_FLOAT_EQ(p->ratio, 0.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "shop");
  EXPECT_EQ(p->offset, Vec2(1, 2));
  EXPECT_EQ(p->point, Vec3(1, 2, 3));
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-3);
  EXPECT_EQ(p->side, Testing::Side::Left);
  GameObject* button = panel->transform()->Find("Body/Button")->gameObject();
  // Both fields lead to the same node, one as the object and the other as the Probe on it: the
  // type of the field decides what a reference yields.
  EXPECT_EQ(p->self.get(), button);
  EXPECT_EQ(p->button.get(), button->GetComponent<Probe>());
  ASSERT_EQ(p->list.size(), 2u);
  EXPECT_EQ(p->list[0].get(), panel->transform()->Find("Body"));
  EXPECT_EQ(p->list[1].get(), button->transform());
  ASSERT_NE(p->templ, nullptr);
  EXPECT_EQ(p->templ->name(), "Coin");
  // The same path gives the same cached prefab.
  EXPECT_EQ(Resources::Load<Prefab>("UI/ShopPanel"), prefab);
}

// Lookups that find nothing return null and do not throw, unlike assets that exist but are
// malformed, which raise AssetError.
TEST_F(PrefabTest, MissingOrUnsafeResourcePathsGiveNull) {
  EXPECT_EQ(Resources::Load<Prefab>("UI/NoSuchPanel"), nullptr);
  // This path would lead back to the prefab that the test above loads, so the null comes from
  // rejecting the ".." and not from a missing file.
  EXPECT_EQ(Resources::Load<Prefab>("../resources/UI/ShopPanel"), nullptr);
  EXPECT_EQ(Resources::Load<Prefab>("/etc/passwd"), nullptr);
  EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
  // The requested type selects the form: the path that loads as a Prefab elsewhere gives its raw
  // text here.
  auto text = Resources::Load<TextAsset>("Prefabs/Coin");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Json()["name"], "Coin");
}

// The object is reported as a quoted path from the root, such as 'A/B' for a child. The field is
// "Kind.field" for a component's field, the bare key for one on the object itself, and the kind's
// name when the kind is unknown.
TEST_F(PrefabTest, BadAssetsFailWithFileObjectAndField) {
  struct Case {
    const char* json;
    const char* object;
    const char* field;
    const char* problem;
  };
  // Some cases sit just past one particular rule. 2e6 fits a float with ease and fails only the
  // limit of 1000000; 99999999999 is a whole number but exceeds the 2147483647 of a 32-bit int; 77
  // is a valid integer that matches neither Side value.
  const Case cases[] = {
      {R"({"name": "A", "children": [{"name": "B", "components": [{"kind": "Coyn"}]}]})", "'A/B'", "Coyn",
       "unknown component kind 'Coyn'"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"valu": 1}}]})", "'A'", "Probe.valu",
       "Probe has no field 'valu'"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"value": "ten"}}]})", "'A'", "Probe.value",
       "expected an integer, got \"ten\""},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"list": ["x", 3.5]}}]})", "'A'", "Probe.list",
       "item 1: expected an object reference"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"side": "Up"}}]})", "'A'", "Probe.side",
       "one of Right, Left"},
      {R"({"name": "A", "layer": 40})", "'A'", "layer", "0..31"},
      {R"({"name": "A", "compnents": []})", "'A'", "compnents", "unknown key"},
      // Numbers out of the world's range (1e39 is infinity as a float), and enum values that name
      // no member.
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"ratio": 1e39}}]})", "'A'", "Probe.ratio",
       "expected a finite number within -1000000..1000000, got 1e+39"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"offset": [0, -1e39]}}]})", "'A'", "Probe.offset",
       "expected a finite number within -1000000..1000000"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"point": {"x": 2e6}}}]})", "'A'", "Probe.point",
       "expected a finite number within -1000000..1000000, got 2000000.0"},
      {R"({"name": "A", "position": [1e39, 0]})", "'A'", "position", "expected a finite number within"},
      {R"({"name": "A", "scale": 1e300})", "'A'", "scale", "expected a finite number within"},
      {R"({"name": "A", "rotation": {"x": 0, "y": 0, "z": 1e39, "w": 1}})", "'A'", "rotation",
       "expected a finite number within"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"value": 1e20}}]})", "'A'", "Probe.value",
       "expected an integer within"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"value": 99999999999}}]})", "'A'", "Probe.value",
       "expected an integer within"},
      {R"({"name": "A", "components": [{"kind": "Probe", "fields": {"side": 77}}]})", "'A'", "Probe.side",
       "one of Right, Left (or its integer value), got 77"},
  };
  for (const Case& c : cases) {
    try {
      // Parse alone has to throw, so these mistakes are reported before any object is built.
      Prefab::Parse(c.json, "UI/Bad.json");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file(), "UI/Bad.json");
      EXPECT_EQ(e.object(), c.object) << e.what();
      EXPECT_EQ(e.field(), c.field) << e.what();
      // The problem is matched as a substring, because the full text can go on to quote the value
      // it got.
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  // Aliases keep old names loading.
  EXPECT_NO_THROW(Prefab::Parse(R"({"components": [{"kind": "OldProbe", "fields": {"amount": 2}}]})", "old.json"));
}

// Parse accepts the path "Nope", since whether it names an object is only settled against the
// built tree. The error therefore comes from Instantiate.
TEST_F(PrefabTest, ReferenceToAMissingObjectFailsAtInstantiateAndLeavesNothingAwake) {
  auto prefab =
      Prefab::Parse(R"({"name": "A", "components": [{"kind": "Probe", "fields": {"self": "Nope"}}]})", "a.json");
  try {
    Instantiate(*prefab);
    FAIL() << "no error";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.field(), "Probe.self");
    EXPECT_NE(e.problem().find("no object at path 'Nope'"), std::string::npos) << e.what();
  }
  // After one tick no Probe may be left: a failed Instantiate must not leave a half-built tree in
  // the world.
  _world.Tick();
  EXPECT_TRUE(FindObjectsOfType<Probe>(true).empty());
}

// The original mixes references to its own child and components with references to an outside
// object, both in single fields and in a list. In the copy the first sort must point at the copied
// counterparts and the second must stay as they are.
TEST_F(PrefabTest, CloneRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* original = GameObject::Create("Enemy");
  original->tag = "Enemy";
  original->SetLayer(6);
  GameObject* child = GameObject::Create("Eye", original->transform());
  child->SetActive(false);
  child->transform()->SetLocalPosition({0, 1, 0});
  auto* p = original->AddComponent<Probe>();
  p->value = 7;
  p->self = child;
  p->target = outside->transform();
  p->list = {child->transform(), outside->transform()};
  auto* inner = child->AddComponent<Probe>();
  // The two Probes refer to each other, so neither reference can be remapped until both copies
  // exist.
  inner->button = p;
  p->button = inner;

  GameObject* copy = Instantiate(original, Vec3{5, 0, 0}, Quat::Identity());
  ASSERT_NE(copy, nullptr);
  GameObject* copyChild = copy->transform()->Find("Eye")->gameObject();
  auto* cp = copy->GetComponent<Probe>();
  auto* ci = copyChild->GetComponent<Probe>();
  ASSERT_TRUE(cp && ci);
  EXPECT_EQ(cp->value, 7);
  // Shows that the copy's Awake ran after value was copied, and not on a Probe still holding the
  // default 0.
  EXPECT_EQ(cp->valueAtAwake, 7);
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(copy->layer(), 6);
  EXPECT_FALSE(copyChild->activeSelf());
  // The child keeps its local offset (0, 1, 0) under a root placed at (5, 0, 0), which gives (5,
  // 1, 0) in the world.
  EXPECT_EQ(copyChild->transform()->position(), Vec3(5, 1, 0));
  EXPECT_EQ(cp->self.get(), copyChild);
  EXPECT_EQ(cp->button.get(), ci);
  EXPECT_EQ(ci->button.get(), cp);
  EXPECT_EQ(cp->target.get(), outside->transform());
  ASSERT_EQ(cp->list.size(), 2u);
  EXPECT_EQ(cp->list[0].get(), copyChild->transform());
  EXPECT_EQ(cp->list[1].get(), outside->transform());
  // The component form returns the copy's matching component.
  Probe* again = Instantiate(inner);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, inner);
  // In the full clone above the same field was remapped to cp, because there p belonged to the
  // tree being copied. Here only the child's subtree is cloned.
  EXPECT_EQ(again->button.get(), p);  // outside the cloned subtree: unchanged
}

// Override keys come in two forms, a bare field name ("value") and one qualified by its kind
// ("Probe.target"). Fields without an override, such as label, keep what the nested prefab set.
TEST_F(PrefabTest, NestedPrefabInstanceTakesOverrides) {
  auto prefab = Prefab::Parse(R"({"name": "Row", "children": [
      {"prefab": "Prefabs/Coin", "name": "Big", "position": [2, 0, 0], "fields": {"value": 50, "Probe.target": "Small"}},
      {"name": "Small"}]})",
                              "row.json");
  GameObject* row = Instantiate(*prefab);
  GameObject* big = row->transform()->Find("Big")->gameObject();
  auto* p = big->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->value, 50);
  // The override is in place before Awake, so the nested object never wakes with the value from
  // its own file.
  EXPECT_EQ(p->valueAtAwake, 50);
  EXPECT_EQ(p->label, "coin");
  EXPECT_EQ(p->self.get(), big);  // the nested prefab's own reference to its root
  // "Small" is a sibling of "Big" and is listed after it, so an override's path is resolved in the
  // outer prefab's tree and only once that later child exists.
  EXPECT_EQ(p->target.get(), row->transform()->Find("Small"));
  EXPECT_EQ(big->transform()->localPosition(), Vec3(2, 0, 0));
}

TEST_F(PrefabTest, DeeplyNestedOrHugeFilesAreRefusedWithTheLimit) {
  // 100,000 levels of children, and of a field value: refused before any tree walk recurses.
  std::string children;
  // Each round opens an object and an array, which makes 200,000 nested levels. The text is closed
  // properly below, so depth is the only reason to refuse it.
  for (int i = 0; i < 100000; ++i) children += R"({"name": "n", "children": [)";
  for (int i = 0; i < 100000; ++i) children += "]}";
  // The same check inside a field's value, where the nesting is made of arrays alone.
  std::string value = R"({"name": "A", "components": [{"kind": "Probe", "fields": {"list": )" +
                      std::string(100000, '[') + std::string(100000, ']') + "}}]}";
  for (const std::string& text : {children, value}) {
    try {
      Prefab::Parse(text, "UI/Deep.json");
      ADD_FAILURE() << "no error for a 100,000-deep prefab";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file(), "UI/Deep.json");
      EXPECT_NE(e.problem().find("nested deeper than 128 levels (at line 1, column "), std::string::npos) << e.what();
    }
  }
  // A number too large for a double is refused by the parser; it must still be an asset error.
  try {
    // 1e400 is beyond the range of a double (about 1.8e308) and fails while the text is read,
    // whereas the 1e39 used in the table above parses as a double and fails the later range check.
    Prefab::Parse(R"({"name": "A", "position": [1e400, 0]})", "UI/Overflow.json");
    ADD_FAILURE() << "no error for 1e400";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.file(), "UI/Overflow.json");
    EXPECT_NE(e.problem().find("number overflow parsing '1e400'"), std::string::npos) << e.what();
  }
  // The name alone is as long as the limit, 16777216 bytes or 16 x 1024 x 1024, and the 12
  // characters of JSON around it push the text over.
  std::string huge = R"({"name": ")" + std::string(JsonLimits::kDefaultMaxBytes, 'x') + R"("})";
  try {
    Prefab::Parse(huge, "UI/Huge.json");
    ADD_FAILURE() << "no error for a prefab over the size limit";
  } catch (const AssetError& e) {
    EXPECT_NE(e.problem().find("larger than 16777216 bytes"), std::string::npos) << e.what();
  }
}
