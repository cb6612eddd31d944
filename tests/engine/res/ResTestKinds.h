// Component kinds used by the resource tests, registered with the field registry.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/res/ObjectPool.h"
#include "engine/res/Prefab.h"

namespace Testing {

enum class Side { Right = 0, Left = 1 };

/// Has one field of every supported kind and records what Awake saw.
class Probe : public eng::Component, public eng::IPoolable {
 public:
  int value = 0;
  float ratio = 0;
  bool flag = false;
  std::string label;
  eng::Vec2 offset, size;
  eng::Vec3 point;
  eng::Color tint;
  Side side = Side::Right;
  eng::Ref<eng::GameObject> self;
  eng::Ref<Probe> button;
  eng::Ref<eng::Transform> target;
  std::vector<eng::Ref<eng::Transform>> list;
  std::shared_ptr<eng::Prefab> templ;

  int valueAtAwake = -1;
  bool buttonResolvedAtAwake = false;
  int spawns = 0;
  void Awake() override {
    valueAtAwake = value;
    buttonResolvedAtAwake = button != nullptr;
  }
  void OnSpawn() override { ++spawns; }
  // Set to make `target` a setting the probe cannot work without.
  bool needsTarget = false;
  std::optional<MissingSetting> CheckRequiredSettings() const override {
    if (needsTarget && !target) return MissingSetting{"target", "not set (this probe needs it)"};
    return std::nullopt;
  }
};

/// Stands in for the physics module's box collider: the map builder only needs the kind by name.
class TestBox : public eng::Component {
 public:
  eng::Vec2 offset, size;
};

void RegisterKinds();

}  // namespace Testing
