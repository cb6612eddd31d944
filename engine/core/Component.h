// Component: behaviour attached to a GameObject, called by the engine at fixed moments of the frame.
// Depends on Object and Routine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// Base of all behaviour (include GameObject.h for the GetComponent helpers). Override the hooks you need; all run on
/// the main thread.
///
/// Life cycle (see docs/engine.md): `Awake` once when the object is first active; `OnEnable` each
/// time the component becomes active and enabled; `Start` before its first `Update`; `FixedUpdate`
/// every 0.02 s fixed step; `Update` and `LateUpdate` every frame; `OnDisable` when it stops being
/// active; `OnDestroy` at the end of the frame in which it was destroyed. Hooks may create, destroy,
/// activate and deactivate objects freely; changes to the object list take effect safely.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  /// The object this component is attached to (never null while the component exists).
  GameObject* gameObject() const { return _gameObject; }
  /// Shortcut for gameObject()->transform().
  Transform* transform() const;
  /// Shortcut for gameObject()->name.
  const std::string& name() const;
  /// The object's tag.
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }

  /// Whether the component itself is enabled (independent of its object's activity).
  bool enabled() const { return _enabled; }
  /// Enables or disables the component; calls OnEnable/OnDisable when that changes its activity.
  void SetEnabled(bool value);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Looks up another component on the same object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  /// Starts a routine owned by this component; it runs at once until its first wait. Stopped when
  /// the component is disabled, its object deactivated or destroyed. Returns a handle to await/stop.
  RoutineHandle StartCoroutine(Routine routine);
  /// Stops one routine started by this component (no effect if it already ended).
  void StopCoroutine(const RoutineHandle& handle);
  /// Stops every routine started by this component.
  void StopAllCoroutines();

  // ---- hooks ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Another collider entered a trigger volume this object takes part in (either side may be the trigger).
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  /// The overlap with a trigger volume ended (exit, disable, deactivate or destroy).
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  /// Two solid colliders started touching; the collision carries contact points and normals.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  /// The application was sent to the background (true) or brought back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// The application lost (false) or regained (true) input focus.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  /// The application is quitting; destruction of every object follows.
  virtual void OnApplicationQuit() {}

  /// Human-readable kind name used in dumps and errors (the registered class name when known).
  virtual std::string KindName() const;

  /// A setting the component cannot work without, found missing or out of range.
  struct MissingSetting {
    std::string field;    ///< the field's name, as a level or prefab sets it
    std::string problem;  ///< what is wrong and what is expected
  };
  /// The first required setting this component lacks once its fields are set, or nothing. Loaders
  /// of levels ask it after every field of the map is applied and refuse the level with an asset
  /// error naming the object and the field, so a miswired object fails at load, not in play. Must
  /// only read the component's own fields; main thread.
  virtual std::optional<MissingSetting> CheckRequiredSettings() const { return std::nullopt; }

  /// A dense number for the component's own class, the same for every component of that class in
  /// this run; given when the component is attached (kNoKindId before). Lookups by type remember per
  /// kind whether it is a T, so they need not ask the type system for every component they pass.
  static constexpr std::uint32_t kNoKindId = 0xffffffffu;
  std::uint32_t kindId() const { return _kindId; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable called without a matching OnDisable
  std::size_t _worldIndex = 0;
  std::size_t _kindIndex = 0;  // place in the World's list of its kind
  std::size_t _tickIndex = 0;  // place in the World's list of components with frame hooks
  std::uint32_t _kindId = kNoKindId;
  std::uint8_t _frameHooks = 0;  // detail::FrameHook bits, fixed when attached
};

namespace detail {
/// The per-frame hooks a component class overrides. The World calls FixedUpdate, Update and
/// LateUpdate only on components whose class overrides them, so a level's tiles and sprites cost the
/// frame nothing.
enum FrameHook : std::uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kEveryFrameHook = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

/// The frame hooks class T declares itself or inherits from a class between it and Component. A hook
/// named through T that is still Component's own (empty) one is not overridden; anything that cannot
/// be told apart (a hook redeclared out of reach, say) counts as overridden.
template <class T>
constexpr std::uint8_t FrameHooksOf() {
  using Hook = void (Component::*)();
  std::uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; }) hooks |= kFixedUpdateHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; }) hooks |= kUpdateHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; }) hooks |= kLateUpdateHook;
  return hooks;
}

/// The kind number of a component class (dense, from 0, in order of first sight).
std::uint32_t KindIdFor(const std::type_info& type);
/// Records the frame hooks of class T for its kind, so that components of it made without their
/// static type (by a factory from a kind name) are dispatched the same way. Kinds never recorded are
/// given every hook.
void RecordFrameHooks(const std::type_info& type, std::uint8_t hooks);
template <class T>
void RecordFrameHooks() {
  RecordFrameHooks(typeid(T), FrameHooksOf<T>());
}
/// The frame hooks recorded for a kind (every hook when none were recorded).
std::uint8_t FrameHooksOfKind(std::uint32_t kind);
}  // namespace detail

}  // namespace eng
