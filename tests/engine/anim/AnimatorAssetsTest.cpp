// Controllers by resource path and the Animator's registered asset fields.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorAssets.h"
#include "engine/res/AssetError.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/Resources.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace eng;

TEST(AnimatorAssets, ControllersLoadByPathAndBrokenOnesReportTheFile) {
  RegisterAnimatorAssets();
  Resources::SetRoots({ANIM_FIXTURES "/resources"});
  auto door = Resources::Load<AnimatorController>("Anim/Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->name(), "Door");
  EXPECT_EQ(door->resourcePath(), "Anim/Door");
  // The comparison is by address, so the second load has to return the same object and not an
  // equal copy. The missing path below gives null instead of an exception.
  EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Door"), door);  // cached and shared
  EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Missing"), nullptr);
  try {
    // Unlike Load, this call reports a bad file by throwing. The text must name both the file and
    // the field at fault, so whoever edits the JSON can find the mistake.
    Resources::LoadOrThrow<AnimatorController>("Anim/Broken");
    ADD_FAILURE() << "no error";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("length"), std::string::npos) << e.what();
  }
  // The kind is looked up by its name as a string. The assertion ends the test on null, before the
  // field lookups dereference the pointer.
  const ComponentKind* kind = ComponentRegistry::Find("Animator");
  ASSERT_NE(kind, nullptr);
  EXPECT_NE(kind->FindField("controller"), nullptr);
  EXPECT_NE(kind->FindField("speed"), nullptr);
}
