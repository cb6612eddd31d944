// StateMachineBehaviour: hooks that run when an animator enters, updates and leaves a state, and the
// registry that creates them by class name from controller files. Depends on nlohmann-json.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Animator;
struct AnimatorStateInfo;

/// The extra fields a controller file gives one hook (`{"class": "TurtleDeadSmb", "percent": 0.4}`),
/// with typed getters whose errors name the file, the state, the hook and the field.
class StateHookFields {
 public:
  StateHookFields(const nlohmann::json* fields, std::string file, std::string where)
      : _fields(fields), _file(std::move(file)), _where(std::move(where)) {}
  /// Whether the field was given.
  bool Has(std::string_view name) const;
  /// A number field, or `fallback` when absent; throws AssetError when it is not a number.
  float Float(std::string_view name, float fallback) const;
  /// An integer field, or `fallback`; throws AssetError when it is not an integer.
  int Int(std::string_view name, int fallback) const;
  /// A true/false field, or `fallback`; throws AssetError when it is not a boolean.
  bool Bool(std::string_view name, bool fallback) const;
  /// A text field, or `fallback`; throws AssetError when it is not a string.
  std::string String(std::string_view name, const std::string& fallback) const;

 private:
  const nlohmann::json* Find(std::string_view name) const;
  [[noreturn]] void Fail(std::string_view name, const std::string& expected, const nlohmann::json& got) const;
  const nlohmann::json* _fields;
  std::string _file;
  std::string _where;
};

/// Base of per-state hooks. One instance per state and per animator, created when the animator gets
/// its controller. The callbacks run on the main thread during the animator's update (after every
/// Update of the frame), only while the animator is enabled: OnStateEnter when the state is entered
/// (at the start of a transition into it), OnStateUpdate on every animator update while the state is
/// current or being transitioned into, OnStateExit when it is left (at the end of the transition out).
/// A callback may set parameters, disable the animator or start routines on the animated object; it
/// must not destroy the animator's controller data it was given.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  /// The state has been entered on layer `layerIndex`.
  virtual void OnStateEnter(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  /// The animator advanced the state (its normalised time is in `stateInfo`).
  virtual void OnStateUpdate(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  /// The state has been left.
  virtual void OnStateExit(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  /// Reads the hook's fields from the controller file (called once, right after creation).
  virtual void Load(const StateHookFields& /*fields*/) {}
};

/// Creates a hook instance.
using StateHookFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

/// Registers a hook class under `className` (replacing an earlier registration). Call at start-up,
/// before controllers naming it are given to animators. Main thread only.
void RegisterStateHook(const std::string& className, StateHookFactory factory);
/// Registers hook class T (default-constructible) under `className`.
template <class T>
void RegisterStateHook(const std::string& className) {
  static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "state hooks derive from StateMachineBehaviour");
  RegisterStateHook(className, [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
}
/// A new instance of the hook class registered as `className`, or nullptr when none is.
std::unique_ptr<StateMachineBehaviour> CreateStateHook(std::string_view className);
/// Every registered hook class name, sorted (for error texts).
std::vector<std::string> StateHookNames();
/// Forgets a registration (tests).
void UnregisterStateHook(const std::string& className);

}  // namespace eng
