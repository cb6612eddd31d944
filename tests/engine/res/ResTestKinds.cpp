// Registration of the resource tests' component kinds.
#include "tests/engine/res/ResTestKinds.h"

#include "engine/res/ComponentRegistry.h"

namespace Testing {

// Ties the JSON names used in test assets to members of the test components, so that parsing can
// set fields by name. The fixtures call it from SetUp, so it runs again for each test in the same
// process.
void RegisterKinds() {
  using eng::ComponentRegistry;
  // These names are also what the error for a bad value lists, as in "one of Right, Left".
  ComponentRegistry::RegisterEnum<Side>({{"Right", Side::Right}, {"Left", Side::Left}});
  ComponentRegistry::Register<Probe>("Probe")
      .Field("value", &Probe::value)
      .Field("ratio", &Probe::ratio)
      .Field("flag", &Probe::flag)
      .Field("needsTarget", &Probe::needsTarget)
      .Field("label", &Probe::label)
      .Field("offset", &Probe::offset)
      .Field("size", &Probe::size)
      .Field("point", &Probe::point)
      .Field("tint", &Probe::tint)
      .Field("side", &Probe::side)
      .Field("self", &Probe::self)
      .Field("button", &Probe::button)
      .Field("target", &Probe::target)
      .Field("list", &Probe::list)
      .Field("templ", &Probe::templ)
      .Alias("OldProbe")
      .FieldAlias("amount", "value");
  // The kind's name differs from the class name, so assets that ask for a BoxCollider2D get a
  // TestBox here.
  ComponentRegistry::Register<TestBox>("BoxCollider2D").Field("offset", &TestBox::offset).Field("size", &TestBox::size);
}

}  // namespace Testing
