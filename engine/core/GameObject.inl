// Template definitions for GameObject and Component lookups (included by GameObject.h).
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

namespace detail {
/// Per target type T and per component kind: 0 not asked yet, 1 not a T, 2 a T. Whether a component
/// is a T depends only on its own class, so the type system is asked once per kind and T.
template <class T>
inline std::vector<std::uint8_t> g_kindIsA;

template <class T>
T* KindCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    const std::uint32_t kind = c->kindId();
    if (kind == Component::kNoKindId) return dynamic_cast<T*>(c);
    std::vector<std::uint8_t>& known = g_kindIsA<T>;
    if (kind < known.size() && known[kind] != 0) {
      if (known[kind] == 1) return nullptr;
      // A class derived from Component (without a virtual base) converts statically; an interface
      // the component also implements still needs the cross cast.
      if constexpr (requires(Component * p) { static_cast<T*>(p); })
        return static_cast<T*>(c);
      else
        return dynamic_cast<T*>(c);
    }
    T* p = dynamic_cast<T*>(c);
    if (kind >= known.size()) known.resize(kind + 1, 0);
    known[kind] = p ? 2 : 1;
    return p;
  }
}

/// Every live object of the current World in creation order (defined in World.cpp).
const std::vector<std::unique_ptr<GameObject>>& AllObjects();
/// The current World's components by kind number, in creation order, null where one was destroyed
/// this frame (World.cpp).
const std::vector<std::vector<Component*>>& ComponentsByKind();
/// A number that changes whenever a kind of the current World gains its first live component or
/// another World becomes the current one: lookups may keep their list of a type's kinds until then.
std::uint64_t KindsGeneration();
/// Every component of the current World whose kind is in `kinds` and whose object is not destroyed
/// (and is active unless includeInactive), objects in creation order and each object's components in
/// its own order (World.cpp).
void CollectOfKinds(const std::vector<std::uint32_t>& kinds, bool includeInactive, std::vector<Component*>& out);

template <class T>
T* FindInChildren(const GameObject* go, bool includeInactive) {
  if (!includeInactive && !go->activeInHierarchy()) return nullptr;
  if (T* c = go->template GetComponent<T>()) return c;
  for (Transform* child : go->transform()->children())
    if (T* c = FindInChildren<T>(child->gameObject(), includeInactive)) return c;
  return nullptr;
}
template <class T>
void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (T* c : go->template GetComponents<T>()) out.push_back(c);
  for (Transform* child : go->transform()->children()) CollectInChildren<T>(child->gameObject(), includeInactive, out);
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  return detail::FindInChildren<T>(this, includeInactive);
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::CollectInChildren<T>(this, includeInactive, out);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* c = go->template GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _gameObject->GetComponentInParent<T>(includeInactive);
}

namespace detail {
/// The kinds seen so far in the current World whose components are T's (a kind is asked once per T,
/// through one of its components).
template <class T>
const std::vector<std::uint32_t>& KindsOf() {
  static std::uint64_t generation = ~0ull;
  static std::vector<std::uint32_t> kinds;
  if (generation == KindsGeneration()) return kinds;
  generation = KindsGeneration();
  kinds.clear();
  const auto& byKind = ComponentsByKind();
  for (std::uint32_t kind = 0; kind < byKind.size(); ++kind) {
    const std::vector<std::uint8_t>& known = g_kindIsA<T>;
    if (kind < known.size() && known[kind] != 0) {
      if (known[kind] == 2) kinds.push_back(kind);
      continue;
    }
    for (Component* c : byKind[kind])
      if (c) {
        if (KindCast<T>(c)) kinds.push_back(kind);
        break;
      }
  }
  return kinds;
}

// The scan of every object, for T that a Transform may be (transforms are in no kind list).
template <class T>
void ScanObjectsFor(bool includeInactive, bool firstOnly, std::vector<T*>& out) {
  for (auto& go : AllObjects()) {
    bool checked = false;
    for (auto& c : go->components()) {
      T* p = KindCast<T>(c.get());
      if (!p) continue;
      if (!checked) {
        if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) break;
        checked = true;
      }
      out.push_back(p);
      if (firstOnly) return;
    }
  }
}

template <class T>
void FindOfType(bool includeInactive, bool firstOnly, std::vector<T*>& out) {
  if constexpr (std::is_base_of_v<T, Transform>) {
    ScanObjectsFor<T>(includeInactive, firstOnly, out);
  } else {
    // The World keeps its components by kind: only the lists of T's kinds are read.
    const std::vector<std::uint32_t>& kinds = KindsOf<T>();
    if (kinds.empty()) return;
    std::vector<Component*> found;
    CollectOfKinds(kinds, includeInactive, found);
    if (firstOnly && found.size() > 1) found.erase(found.begin() + 1, found.end());
    out.reserve(found.size());
    for (Component* c : found) out.push_back(KindCast<T>(c));
  }
}
}  // namespace detail

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  detail::FindOfType<T>(includeInactive, false, out);
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
  std::vector<T*> out;
  detail::FindOfType<T>(includeInactive, true, out);
  return out.empty() ? nullptr : out.front();
}

}  // namespace eng
