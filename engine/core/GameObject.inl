// Template definitions for GameObject and Component lookups (included by GameObject.h).
#pragma once


namespace eng {

namespace detail {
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

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (auto& go : detail::AllObjects()) {
    if (go->IsDestroyed()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  }
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (auto& go : detail::AllObjects()) {
    if (go->IsDestroyed()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
  }
  return nullptr;
}

}  // namespace eng
