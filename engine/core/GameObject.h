// GameObject: a named node of a scene with a transform, a tag, a layer, an active flag and components.
// Depends on Object, Component, Transform.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

namespace detail {
/// The component as a T, or nullptr (what dynamic_cast<T*> gives); see KindCast in GameObject.inl.
template <class T>
T* KindCast(Component* c);
}  // namespace detail

/// A scene object. Created with `GameObject::Create`, destroyed with `Destroy` (end of frame).
/// Owned by the World; hold `Ref<GameObject>` (or raw pointers within one frame). Main thread only.
class GameObject final : public Object {
 public:
  /// Creates an active object in the active scene (or in the parent's scene) under `parent`.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  /// The object's name (free text; paths in dumps and scripts join names with '/').
  std::string name;
  /// The object's tag ("Untagged" by default); compared by the game with CompareTag.
  std::string tag = "Untagged";

  /// Physics/render layer, 0..31.
  int layer() const { return _layer; }
  /// Sets the layer; values outside 0..31 are clamped.
  void SetLayer(int layer);
  /// Bumped whenever the layer or the activity of this object changes (observers such as physics resync).
  std::uint32_t stateVersion() const { return _stateVersion; }

  Transform* transform() const { return _transform; }

  /// The object's own active flag.
  bool activeSelf() const { return _activeSelf; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const;
  /// Activates or deactivates the object; runs Awake/OnEnable or OnDisable on the affected
  /// components of the whole subtree, and stops the routines of deactivated components.
  void SetActive(bool value);

  bool CompareTag(const std::string& t) const { return tag == t; }

  /// The scene this object belongs to.
  Scene* scene() const { return _scene; }

  /// Adds a component constructed from `args`. Its Awake and OnEnable run at once when the object is
  /// active (deferred while an AwakeBatch is open, e.g. during prefab construction).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned), detail::FrameHooksOf<T>());
    return raw;
  }
  /// Adds an already constructed component (used by factories that create components by kind name);
  /// its frame hooks are the ones recorded for its kind (detail::RecordFrameHooks), or all of them.
  Component* AddComponent(std::unique_ptr<Component> component);

  /// The first component of kind T (or derived), or nullptr (until the end of the frame this includes
  /// components whose destruction was requested).
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* p = detail::KindCast<T>(c.get())) return p;
    return nullptr;
  }
  /// Every component of kind T (or derived) on this object.
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* p = detail::KindCast<T>(c.get())) out.push_back(p);
    return out;
  }
  /// Depth-first search of this object and its descendants (active ones only unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object and then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  /// All components, the Transform first.
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  /// Finds an active object by name ("a/b/c" is a path from a root) in the loaded scenes.
  static GameObject* Find(const std::string& nameOrPath);
  /// The first active object with the tag, or nullptr.
  static GameObject* FindWithTag(const std::string& tag);
  /// Every active object with the tag.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  /// Path of names from the root, joined with '/'.
  std::string Path() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class Scene;
  GameObject(std::string name, Scene* scene);
  Component* AttachComponent(std::unique_ptr<Component> component, std::uint8_t frameHooks);
  void PropagateActivation(bool becameActive);

  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  Scene* _scene = nullptr;
  int _layer = 0;
  bool _activeSelf = true;
  std::uint32_t _stateVersion = 0;
  std::size_t _worldIndex = 0;
};

/// Requests destruction of an object or component at the end of this frame (or after `delaySeconds`
/// of game time). Destroying a GameObject destroys its children and components. Safe to call twice.
void Destroy(Object* object, float delaySeconds = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f) {
  if (auto* p = ref.get()) Destroy(static_cast<Object*>(p), delaySeconds);
}
/// Keeps a root object (and its subtree) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

/// Every component of kind T in the loaded scenes, in creation order. Inactive objects are included
/// only when includeInactive is true.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
/// The first component of kind T in the loaded scenes, or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace eng

#include "engine/core/GameObject.inl"  // IWYU pragma: export
