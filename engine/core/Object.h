// Object: the base of scene objects and components, with weak references that read as null once
// the object is destroyed. Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

/// Base of everything that lives in a scene. Destruction is deferred to the end of the frame;
/// `IsDestroyed()` is true from the Destroy call on, and references (`Ref<T>`) read as null once the
/// object is really gone. Main thread only.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// A number unique among all objects of this run.
  std::uint64_t GetInstanceID() const { return _id; }
  /// True once Destroy was called (the object may still exist until the end of the frame).
  bool IsDestroyed() const { return _destroyRequested; }

  /// Shared token whose expiry marks the object as gone; used by Ref<T>.
  std::weak_ptr<void> LifetimeToken() const { return _token; }

 protected:
  friend class World;
  friend class GameObject;
  void MarkDestroyRequested() { _destroyRequested = true; }

 private:
  std::uint64_t _id;
  bool _destroyRequested = false;
  std::shared_ptr<int> _token;
};

/// A weak reference to an object: compares equal to nullptr once the object is destroyed.
/// Copyable, cheap; never keeps the object alive. Main thread only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* p) : _ptr(p) {   // NOLINT(google-explicit-constructor)
    if (p) _token = static_cast<const Object*>(p)->LifetimeToken();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT(google-explicit-constructor)

  /// The object, or nullptr when it was never set or has been destroyed.
  T* get() const { return (_ptr && !_token.expired()) ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() {
    _ptr = nullptr;
    _token.reset();
  }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<void> _token;
};

}  // namespace eng
