// Shared fixture for animator tests: a headless World at 60 frames per second and an animated object.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Testing {

class AnimatorFixture : public ::testing::Test {
 protected:
  /// An object with an animator playing `json`.
  eng::Animator* Make(const std::string& json, const char* name = "Animated") {
    auto* go = eng::GameObject::Create(name);
    auto* a = go->AddComponent<eng::Animator>();
    a->SetRuntimeAnimatorController(eng::AnimatorController::Parse(json, "test.json"));
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick();
  }

  eng::World world{eng::WorldSettings{1.0 / 60.0}};
};

}  // namespace Testing
