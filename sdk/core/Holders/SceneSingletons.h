// The game's scene singleton holders: Singleton<T>, PersistentSingleton<T> and HumbleSingleton<T>,
// through which scene services are reached. Depends on engine/core.
#pragma once

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "sdk/core/Utils/TypeName.h"

namespace Tavro::Essentials::Scripts::Tools {

namespace detail {
/// The cached instance, else the first one in the loaded scenes (then cached), else nullptr.
template <class T>
T* CachedOrFound(eng::Ref<T>& cache) {
  if (T* cached = cache.get()) return cached;
  if (T* found = eng::FindObjectOfType<T>()) {
    cache = found;
    return found;
  }
  return nullptr;
}
/// CachedOrFound, else a new object "[<holder>-<T>]" with a T (then cached).
template <class T>
T* CachedFoundOrMade(eng::Ref<T>& cache, const char* holder) {
  if (T* existing = CachedOrFound(cache)) return existing;
  auto* host = eng::GameObject::Create(std::string("[") + holder + "-" + Zorvin::ShortTypeName<T>() + "]");
  T* made = host->template AddComponent<T>();
  cache = made;
  return made;
}
}  // namespace detail

/// Base of a scene service T reached through T::Instance(). When no instance is cached (or it was
/// destroyed) the loaded scenes are searched; when none exists an object "[Singleton-<T>]" is made
/// with a T. On activation the activated component becomes the instance (the last one wins).
/// Derived classes that override Awake call this one. Main thread only.
template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance() { return detail::CachedFoundOrMade(_instance, "Singleton"); }
  /// Whether an instance is cached and alive (never creates one).
  static bool HasInstance() { return _instance.get() != nullptr; }

  void Awake() override { _instance = static_cast<T*>(this); }

 protected:
  static inline eng::Ref<T> _instance;
};

/// Like Singleton, but the instance lives across scene loads ("[PersistentSingleton-<T>]" when made).
/// On activation: without a cached instance this component becomes it, its object is kept across
/// loads and the component is enabled; with another cached instance this component's object is
/// destroyed. Derived classes may replace Awake with their own. Main thread only.
template <class T>
class PersistentSingleton : public eng::Component {
 public:
  static T* Instance() { return detail::CachedFoundOrMade(_instance, "PersistentSingleton"); }
  static bool HasInstance() { return _instance.get() != nullptr; }

  void Awake() override {
    T* self = static_cast<T*>(this);
    T* cached = _instance.get();
    if (!cached) {
      _instance = self;
      eng::Transform* root = transform();
      while (root->parent()) root = root->parent();
      eng::DontDestroyOnLoad(root->gameObject());
      SetEnabled(true);
    } else if (cached != self) {
      eng::Destroy(gameObject());
    }
  }

 protected:
  static inline eng::Ref<T> _instance;
};

/// A singleton that never creates its instance: Instance() finds it in the loaded scenes, or writes
/// "The HumbleSingleton is not found (NULL) on scene" to the debug log and gives back null. On
/// activation the component becomes the instance. Main thread only.
template <class T>
class HumbleSingleton : public eng::Component {
 public:
  static T* Instance() {
    if (T* found = detail::CachedOrFound(_instance)) return found;
    eng::Debug::Log("The HumbleSingleton is not found (NULL) on scene");
    return nullptr;
  }
  static bool HasInstance() { return _instance.get() != nullptr; }

  void Awake() override { _instance = static_cast<T*>(this); }

 protected:
  static inline eng::Ref<T> _instance;
};

}  // namespace Tavro::Essentials::Scripts::Tools
