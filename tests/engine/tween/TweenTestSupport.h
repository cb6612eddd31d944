// Shared fixture for tween tests: a headless World at 60 frames per second.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace Testing {

class TweenFixture : public ::testing::Test {
 protected:
  void TearDown() override { eng::Time::SetTimeScale(1.0f); }
  /// Runs whole frames covering `seconds` of real time.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) world.Tick();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick();
  }
  eng::Transform* MakeTransform(const char* name = "Thing") { return eng::GameObject::Create(name)->transform(); }

  eng::World world{eng::WorldSettings{1.0 / 60.0}};
};

}  // namespace Testing
