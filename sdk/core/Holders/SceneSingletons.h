/// The game's scene singleton holders: Singleton<T>, PersistentSingleton<T> and HumbleSingleton<T>,
/// through which scene services are reached. Depends on engine/core.
///
/// The one rule for a missing instance: what Instance() does when no instance exists is part of the
/// holder's declaration, never of start-up order. Every holder states it as `kWhenMissing`:
///   - Singleton, PersistentSingleton: WhenMissing::Make. Instance() always gives a live instance;
///     with none cached or in the loaded scenes it makes the object "[<holder>-<T>]" with a T. Use
///     them for services the game may call from anywhere, placed in a scene or not (audio, the
///     collider registry, the saved data).
///   - HumbleSingleton: WhenMissing::ReportNull. Instance() never makes one; with none it writes
///     "The HumbleSingleton is not found (NULL) on scene" to the debug log and gives null, and every
///     caller checks. Use it for what only a scene can provide (the level's HUD, input, overlays).
/// Every holder also has TryInstance() (cached or found, else null; never makes one, never logs)
/// and HasInstance() (an instance is cached and alive). A caller that must not make an instance
/// uses TryInstance(), whatever the holder. Main thread only.
#pragma once

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "sdk/core/Utils/TypeName.h"

namespace Tavro::Essentials::Scripts::Tools {

/// What a holder's Instance() does when no instance exists.
enum class WhenMissing {
  Make,        ///< makes "[<holder>-<T>]" with a T
  ReportNull,  ///< logs the miss and gives null
};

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
/// CachedOrFound, else what `policy` says: a new object "[<holder>-<T>]" with a T (then cached), or
/// the logged miss and nullptr.
template <class T>
T* CachedFoundOr(WhenMissing policy, eng::Ref<T>& cache, const char* holder) {
  if (T* existing = CachedOrFound(cache)) return existing;
  if (policy == WhenMissing::ReportNull) {
    eng::Debug::Log(std::string("The ") + holder + " is not found (NULL) on scene");
    return nullptr;
  }
  auto* host = eng::GameObject::Create(std::string("[") + holder + "-" + Zorvin::ShortTypeName<T>() + "]");
  T* made = host->template AddComponent<T>();
  cache = made;
  return made;
}
}  // namespace detail

/// Base of a scene service T reached through T::Instance() (WhenMissing::Make, see the head of this
/// file). On activation the activated component becomes the instance (the last one wins). Derived
/// classes that override Awake call this one.
template <class T>
class Singleton : public eng::Component {
 public:
  static constexpr WhenMissing kWhenMissing = WhenMissing::Make;
  static T* Instance() { return detail::CachedFoundOr(kWhenMissing, _instance, "Singleton"); }
  static T* TryInstance() { return detail::CachedOrFound(_instance); }
  static bool HasInstance() { return _instance.get() != nullptr; }

  void Awake() override { _instance = static_cast<T*>(this); }

 protected:
  static inline eng::Ref<T> _instance;
};

/// Like Singleton (WhenMissing::Make), but the instance lives across scene loads. On activation:
/// without a cached instance this component becomes it, its object is kept across loads and the
/// component is enabled; with another cached instance this component's object is destroyed. Derived
/// classes may replace Awake with their own.
template <class T>
class PersistentSingleton : public eng::Component {
 public:
  static constexpr WhenMissing kWhenMissing = WhenMissing::Make;
  static T* Instance() { return detail::CachedFoundOr(kWhenMissing, _instance, "PersistentSingleton"); }
  static T* TryInstance() { return detail::CachedOrFound(_instance); }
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

/// A scene service that only a scene provides (WhenMissing::ReportNull, see the head of this file).
/// On activation the component becomes the instance.
template <class T>
class HumbleSingleton : public eng::Component {
 public:
  static constexpr WhenMissing kWhenMissing = WhenMissing::ReportNull;
  static T* Instance() { return detail::CachedFoundOr(kWhenMissing, _instance, "HumbleSingleton"); }
  static T* TryInstance() { return detail::CachedOrFound(_instance); }
  static bool HasInstance() { return _instance.get() != nullptr; }

  void Awake() override { _instance = static_cast<T*>(this); }

 protected:
  static inline eng::Ref<T> _instance;
};

}  // namespace Tavro::Essentials::Scripts::Tools
