// GameObject: creation, activation, components, lookups by name and tag.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace eng {

// Builds scene objects around a transform held in component slot 0, and decides when their
// activity changes. Creation, destruction requests and component activation are passed to the
// current World. An object counts as active only when its own flag and those of all its ancestors
// are set; a flip of that result, not of the flag alone, sends PropagateActivation down the
// subtree. The lookups return only objects active in the hierarchy.
GameObject::GameObject(std::string n, Scene* scene) : name(std::move(n)), _scene(scene) {
  auto t = std::make_unique<Transform>();
  _transform = t.get();
  t->_gameObject = this;
  t->_kindId = detail::KindIdFor(typeid(*t));
  _components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // The components go first, last added first, so that none outlives the transform it may read.
  while (_components.size() > 1) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
  layer = std::clamp(layer, 0, 31);
  // Compared after clamping, so SetLayer(40) on an object at layer 31 returns here without a
  // version bump or a watcher call.
  if (layer == _layer) return;
  _layer = layer;
  ++_stateVersion;
  if (TransformWatcher* watcher = _transform->watcher()) watcher->OnLayerChanged(_transform);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = _transform; t; t = t->parent())
    if (!t->gameObject()->_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  // Activity is measured on both sides of the flag change: under an inactive parent both results
  // are false, so only the flag changes and no component is touched.
  const bool wasActive = activeInHierarchy();
  _activeSelf = value;
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool becameActive) {
  // Called when this object's activity in the hierarchy flipped; children follow unless they are
  // inactive themselves (then their state did not change).
  ++_stateVersion;
  World& world = World::Current();
  // Copy: hooks may add components or children.
  std::vector<Component*> comps;
  for (auto& c : _components) comps.push_back(c.get());
  for (Component* c : comps) {
    // A hook that ran earlier in this loop may have destroyed this component.
    if (c->IsDestroyed()) continue;
    if (becameActive)
      world.ActivateComponent(c);
    else
      world.DeactivateComponent(c);
  }
  // Copied after the component hooks ran, so children they added are visited too, and child hooks
  // can change the real list without disturbing this loop.
  std::vector<Transform*> kids = _transform->children();
  for (Transform* child : kids) {
    GameObject* go = child->gameObject();
    // The hierarchy is read again because a hook may have switched this object or an ancestor
    // back; the child is then left alone.
    if (go->_activeSelf && go->activeInHierarchy() == becameActive) go->PropagateActivation(becameActive);
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  const std::uint32_t kind = detail::KindIdFor(typeid(*component));
  return AttachComponent(std::move(component), detail::FrameHooksOfKind(kind));
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t frameHooks) {
  Component* raw = component.get();
  raw->_gameObject = this;
  raw->_kindId = detail::KindIdFor(typeid(*raw));
  raw->_frameHooks = frameHooks;
  _components.push_back(std::move(component));
  World& world = World::Current();
  // Registration comes before activation. On an inactive object activation is left to
  // PropagateActivation, which runs when the object becomes active.
  world.RegisterComponent(raw);
  if (activeInHierarchy()) world.ActivateComponent(raw);
  return raw;
}

namespace {
GameObject* FindByPath(const std::vector<GameObject*>& roots, const std::string& path) {
  std::size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->IsDestroyed() || r->name != head) continue;
    if (slash == std::string::npos) return r;
    // For "a/b/c" the head "a" picks the root and "b/c" is searched below it. If that fails, the
    // loop goes on to the next root of the same name.
    if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
  World& world = World::Current();
  if (nameOrPath.find('/') != std::string::npos) {
    // A leading slash is dropped, so "/a" matches only a root named "a", while plain "a" matches
    // an object at any depth.
    std::string p = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    for (Scene* s : world.loadedScenes())
      if (GameObject* go = FindByPath(s->GetRootGameObjects(), p); go && go->activeInHierarchy()) return go;
    return nullptr;
  }
  for (auto& go : world.objects())
    if (!go->IsDestroyed() && go->name == nameOrPath && go->activeInHierarchy()) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (auto& go : World::Current().objects())
    if (!go->IsDestroyed() && go->tag == tag && go->activeInHierarchy()) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (auto& go : World::Current().objects())
    if (!go->IsDestroyed() && go->tag == tag && go->activeInHierarchy()) out.push_back(go.get());
  return out;
}

std::string GameObject::Path() const {
  std::string p = name;
  // Built from the leaf upwards by prepending: "c", then "b/c", then "a/b/c".
  for (const Transform* t = _transform->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}

void Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  World::Current().RequestDestroy(object, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) World::Current().KeepAcrossLoads(object);
}

}  // namespace eng
