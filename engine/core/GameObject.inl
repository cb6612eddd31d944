// Template definitions for GameObject and Component lookups (included by GameObject.h).
#pragma once

#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"

namespace eng {

namespace detail {
/// The kind number of a component class (dense, from 0, in order of first sight; Component.cpp).
std::uint32_t KindIdFor(const std::type_info& type);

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

// Both scans test the components first and the object's state (a walk up its parents) only for an
// object that has a match: most objects have none.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (auto& go : detail::AllObjects()) {
    bool checked = false;
    for (auto& c : go->components()) {
      T* p = detail::KindCast<T>(c.get());
      if (!p) continue;
      if (!checked) {
        if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) break;
        checked = true;
      }
      out.push_back(p);
    }
  }
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (auto& go : detail::AllObjects()) {
    for (auto& c : go->components()) {
      T* p = detail::KindCast<T>(c.get());
      if (!p) continue;
      if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) break;
      return p;
    }
  }
  return nullptr;
}

}  // namespace eng
