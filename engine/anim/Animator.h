// Animator: the component that plays an AnimatorController on its object — parameters, the current
// state per layer, transitions, state hooks and the sprite frame to show. Depends on core, anim data.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace eng {

/// Which clock drives an animator.
enum class AnimatorUpdateMode {
  /// Game time: a time scale of 0 freezes the animator.
  Normal,
  /// Real time: runs on while the game is frozen (menus over a paused level).
  UnscaledTime,
};

/// Plays a controller. Advanced once per frame by the AnimatorSystem after every Update and the
/// frame's routines; a disabled animator (or one on an inactive object) neither advances nor runs
/// hooks, and keeps its state and parameters until enabled again. Parameter setters take effect at
/// the next advance; triggers stay set until a transition consumes them. Play and Rebind take effect
/// at the next advance too (queries show the old state until then). Main thread only.
class Animator final : public Component {
 public:
  /// The hash under which names are looked up (stable across runs and platforms; any thread).
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  /// Playback speed of the whole animator (1 normal, 0 still).
  float speed = 1.0f;
  /// The clock driving this animator.
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  /// The controller being played (may be null).
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return _controller; }
  /// Swaps the controller: parameters back to their defaults, every layer back to its default
  /// state, new hook instances. Called from a hook of this animator, the swap waits until its update ends.
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

  // ---- parameters (unknown names or wrong kinds log one warning per name and are ignored) ----
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  /// A bool, or whether a trigger is still set.
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  /// Sets a trigger; it stays set until a transition that tests it fires.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  /// Clears a trigger that no transition has consumed yet.
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  /// Whether the controller declares a parameter with this name hash.
  bool HasParameter(int hash) const;

  // ---- states ----
  /// The state played on `layer`; during a transition still the state being left.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being transitioned into on `layer`, or an empty info when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  /// Whether `layer` is in a transition.
  bool IsInTransition(int layer) const;
  /// Switches to `stateName` (short name or "<layer>.<state>") at the next advance, without a
  /// transition. `layer` -1 searches every layer. Without a `normalizedTime` a different state starts
  /// at 0 and the current state carries on; with one, the state (re)starts there.
  void Play(std::string_view stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity()) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
  /// Parameters back to their defaults and every layer back to its default state (entered again, with
  /// its hooks, at the next advance).
  void Rebind();
  /// Whether `layer` has a state with this short-name or full-path hash.
  bool HasState(int layer, int stateHash) const;

  // ---- layers ----
  int layerCount() const { return static_cast<int>(_layers.size()); }
  /// The layer's name, or empty for a bad index.
  std::string GetLayerName(int layer) const;
  /// The index of the layer called `name`, or -1.
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // ---- for the renderer ----
  /// Index into the current state's sprite frames for its normalised time (looping states wrap,
  /// others hold the last frame), or -1 when the state has no frames.
  int CurrentFrame(int layer = 0) const;
  /// The current state's sprite frame name, or empty.
  const std::string& CurrentFrameName(int layer = 0) const;

  // ---- hooks ----
  /// The first hook of kind T on any state, or nullptr.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& layer : _hooks)
      for (const auto& state : layer)
        for (const auto& hook : state)
          if (auto* p = dynamic_cast<T*>(hook.get())) return p;
    return nullptr;
  }
  /// Every hook of kind T.
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (const auto& layer : _hooks)
      for (const auto& state : layer)
        for (const auto& hook : state)
          if (auto* p = dynamic_cast<T*>(hook.get())) out.push_back(p);
    return out;
  }

  /// Advances every layer by `deltaSeconds` (times `speed`) and runs the hooks. Called by the
  /// AnimatorSystem; call it directly only for an animator that no system updates.
  void Advance(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;
  std::string KindName() const override { return "Animator"; }

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int current = 0;
    float currentTime = 0.0f;
    bool entered = false;
    bool inTransition = false;
    int transition = -1;
    int next = -1;
    float nextTime = 0.0f;
    float transitionElapsed = 0.0f;
    float transitionDuration = 0.0f;
    float weight = 1.0f;
    bool justEntered = false;
    bool hasPendingPlay = false;
    int pendingState = -1;
    float pendingTime = 0.0f;
  };
  enum class HookCall { Enter, Update, Exit };

  const Value* Param(int hash, AnimatorParameterType type, const char* what) const;
  Value* Param(int hash, AnimatorParameterType type, const char* what);
  void Warn(int hash, const std::string& message) const;
  void Build();
  void ResetLayers();
  bool UpdateLayer(int layer, float dt);
  int FindTransition(int layer, float previousTime, float time, bool justEntered) const;
  bool ConditionsHold(const AnimatorTransitionDef& t) const;
  float StateSpeed(int layer, int state) const;
  AnimatorStateInfo Info(int layer, int state, float time) const;
  bool RunHooks(HookCall call, int layer, int state, float time);
  bool Interrupted() const;

  std::shared_ptr<const AnimatorController> _controller;
  std::shared_ptr<const AnimatorController> _pendingController;
  bool _hasPendingController = false;
  std::vector<Value> _values;
  std::vector<LayerState> _layers;
  std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> _hooks;
  bool _rebindPending = false;
  bool _updating = false;
  unsigned _generation = 0;
  mutable std::unordered_set<int> _warned;
};

}  // namespace eng
