// Instantiate: builds a prefab into the scene, or clones a live object tree, with every registered
// field set before any Awake. Depends on Prefab, ComponentRegistry, core objects.
#pragma once

#include <concepts>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/res/FieldTraits.h"

namespace eng {

class Prefab;

/// Builds `prefab` under `parent` (or as a root of the active scene) at the position, rotation and
/// scale written in the file (local to the parent). Construction runs inside an AwakeBatch: every
/// field is set before Awake/OnEnable of any new component. Throws AssetError when a reference in the
/// file names nothing (the whole new tree is then destroyed). Main thread only.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// Same, with the root placed at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
/// Null-safe forms for a loaded handle: nullptr when `prefab` is null.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

/// Clones a live object tree: names, tags, layers, active flags, local transforms and every component
/// whose kind is registered, with its registered fields copied. References to objects and components
/// inside the cloned tree point to the copies; references outside stay. Components of unregistered
/// kinds are left out (with a warning). The clone keeps the original's active flag and goes under
/// `parent` at the original's local values. nullptr for a null original. Main thread only.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
/// Same, with the root placed at a world position and rotation.
GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);

namespace detail {
/// Clones `original` (see Instantiate) and fills `map` with original -> copy for every object and
/// component; `place` selects the world position/rotation form.
GameObject* CloneTree(GameObject* original, Transform* parent, bool place, Vec3 position, Quat rotation, CloneMap& map);
}  // namespace detail

/// Clones the object of a component and returns the copy's matching component (nullptr when the
/// component's kind is not registered and so was not copied).
template <class T>
requires std::derived_from<T, Component> T* Instantiate(T* original, Vec3 position, Quat rotation,
                                                        Transform* parent = nullptr) {
  if (!original) return nullptr;
  CloneMap map;
  detail::CloneTree(original->gameObject(), parent, true, position, rotation, map);
  T* copy = map.Map(original);
  return copy == original ? nullptr : copy;
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(T* original, Transform* parent = nullptr) {
  if (!original) return nullptr;
  CloneMap map;
  detail::CloneTree(original->gameObject(), parent, false, {}, {}, map);
  T* copy = map.Map(original);
  return copy == original ? nullptr : copy;
}

}  // namespace eng
