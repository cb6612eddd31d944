// ZMonoSingleton: a component kind with one instance, kept on the SDK host object.
// Depends on the host object.
#pragma once

#include "engine/core/GameObject.h"
#include "sdk/core/Core/ZGameObj.h"

namespace Zorvin {

/// Base of a component T with one instance: Instance() takes (or adds) the T on the SDK host object.
/// On activation the component keeps its object across scene loads and destroys itself when another
/// instance is already kept. Main thread only.
template <class T>
class ZMonoSingleton : public eng::Component {
 public:
  /// The kept instance; when there is none (or it was destroyed), the host object's T.
  static T* Instance() {
    if (T* kept = _instance.get()) return kept;
    T* found = ZGameObj::Instance()->template AddIfNotExist<T>();
    _instance = found;
    return found;
  }

  void Awake() override {
    T* self = static_cast<T*>(this);
    T* kept = _instance.get();
    if (kept && kept != self) {
      eng::Destroy(this);
      return;
    }
    _instance = self;
    eng::Transform* root = transform();
    while (root->parent()) root = root->parent();
    eng::DontDestroyOnLoad(root->gameObject());
  }

 private:
  static inline eng::Ref<T> _instance;
};

}  // namespace Zorvin
