// Animator: parameters, per-layer state and transitions, and the hook calls of each advance.
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/res/AssetError.h"

namespace eng {
namespace {

// Plays a shared, read-only controller on one object. Build makes this animator's own parameter
// values, layer states and hook objects, stored at the same indices as their definitions in the
// controller. Parameter setters and Play only record what is wanted; Advance then takes the layers
// in order and applies a pending Play, moves the clocks, starts or ends a transition and runs the
// hooks. Hooks are outside code that may call back in, so a controller swap or Rebind asked for
// during an advance waits until the layers are done.
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// CurrentFrameName returns a reference, so its no-frame case needs a string that outlives the
// call.
const std::string kNoFrame;

}  // namespace

// Outside an advance the swap is immediate and restarts everything. During one it is parked,
// because UpdateLayer and RunHooks hold references into the vectors that Build clears; the last
// request wins.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  if (_updating) {
    _pendingController = std::move(controller);
    // A separate flag, since a null controller is a valid request too.
    _hasPendingController = true;
    return;
  }
  _controller = std::move(controller);
  // Lets RunHooks notice that the hook list it was walking has been rebuilt.
  ++_generation;
  Build();
}

// Clearing comes before the null test, so a null controller leaves no values, layers or hooks
// behind. Forgetting _warned lets each mistake be reported again for the new controller.
void Animator::Build() {
  _values.clear();
  _layers.clear();
  _hooks.clear();
  _warned.clear();
  if (!_controller) return;
  for (const auto& p : _controller->parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    _values.push_back(v);
  }
  const auto& layers = _controller->layers();
  _layers.resize(layers.size());
  _hooks.resize(layers.size());
  for (std::size_t l = 0; l < layers.size(); ++l) {
    // Set here because ResetLayers keeps whatever weight a layer already has.
    _layers[l].weight = layers[l].weight;
    _hooks[l].resize(layers[l].states.size());
    for (std::size_t s = 0; s < layers[l].states.size(); ++s) {
      const AnimatorStateDef& state = layers[l].states[s];
      const std::string where = "state '" + state.name + "' (layer '" + layers[l].name + "')";
      for (const AnimatorHookDef& def : state.hooks) {
        auto hook = CreateStateHook(def.className);
        if (!hook) {
          // Logged rather than thrown: a missing registration must not take the whole scene down.
          Debug::LogError(AssetError::Format(_controller->source(), where, "hooks",
                                             "no state hook class is registered as '" + def.className +
                                                 "' (register it with RegisterStateHook at start-up)"));
          continue;
        }
        try {
          hook->Load(StateHookFields(&def.fields, _controller->source(), where + " hook '" + def.className + "'"));
        } catch (const AssetError& e) {
          // A hook whose fields fail to load is still added below, with whatever Load had set
          // before it threw.
          Debug::LogError(e.what());
        }
        _hooks[l][s].push_back(std::move(hook));
      }
    }
  }
  ResetLayers();
}

// Puts each layer back in its default state and drops any transition or pending Play. No Exit
// hooks run for the states left behind; the weight is carried over the reset.
void Animator::ResetLayers() {
  if (!_controller) return;
  const auto& layers = _controller->layers();
  for (std::size_t l = 0; l < _layers.size(); ++l) {
    const float weight = _layers[l].weight;
    _layers[l] = LayerState{};
    _layers[l].weight = weight;
    _layers[l].current = layers[l].defaultState;
  }
}

// Restores the parameter defaults and layer states but, unlike Build, keeps the hook objects and
// the layer weights.
void Animator::Rebind() {
  if (_updating) {
    _rebindPending = true;
    return;
  }
  if (!_controller) return;
  const auto& params = _controller->parameters();
  for (std::size_t i = 0; i < params.size(); ++i) {
    _values[i].f = params[i].defaultFloat;
    _values[i].i = params[i].defaultInt;
    _values[i].b = params[i].defaultBool;
  }
  ResetLayers();
}

// ---- parameters ----

void Animator::Warn(int hash, const std::string& message) const {
  // Game code sets parameters every frame; one line per name is enough to find the mistake.
  if (!_warned.insert(hash).second) return;
  // The set is keyed by hash alone, so the parameter calls and Play share one warning per hash.
  Debug::LogWarning("Animator on '" + gameObject()->name + "': " + message);
}

// Finds the value slot for a parameter, or returns null with a warning when the hash is unknown or
// the type differs. Without a controller it returns null silently. The callers turn null into an
// ignored write or a zero result.
const Animator::Value* Animator::Param(int hash, AnimatorParameterType type, const char* what) const {
  if (!_controller) return nullptr;
  const int index = _controller->FindParameter(hash);
  if (index < 0) {
    Warn(hash, std::string(what) + ": no parameter with hash " + std::to_string(hash) + " in controller '" +
                   _controller->name() + "'");
    return nullptr;
  }
  const AnimatorParameterDef& def = _controller->parameters()[static_cast<std::size_t>(index)];
  // A trigger reads like a bool (still set or consumed).
  const bool readsTrigger = type == AnimatorParameterType::Bool && def.type == AnimatorParameterType::Trigger &&
                            std::string_view(what) == "GetBool";
  // GetBool on a trigger passes, SetBool on one does not. The test compares the text of what, so
  // the "GetBool" literal in that caller is part of the logic and not just of the message.
  if (def.type != type && !readsTrigger) {
    Warn(hash,
         std::string(what) + ": parameter '" + def.name + "' is a " + TypeName(def.type) + ", not a " + TypeName(type));
    return nullptr;
  }
  return &_values[static_cast<std::size_t>(index)];
}

Animator::Value* Animator::Param(int hash, AnimatorParameterType type, const char* what) {
  // Casting const away is valid because this overload runs only on a non-const Animator.
  return const_cast<Value*>(static_cast<const Animator*>(this)->Param(hash, type, what));
}

void Animator::SetFloat(int hash, float value) {
  if (Value* v = Param(hash, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(int hash) const {
  const Value* v = Param(hash, AnimatorParameterType::Float, "GetFloat");
  return v ? v->f : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
  if (Value* v = Param(hash, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(int hash) const {
  const Value* v = Param(hash, AnimatorParameterType::Int, "GetInteger");
  return v ? v->i : 0;
}
void Animator::SetBool(int hash, bool value) {
  if (Value* v = Param(hash, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(int hash) const {
  const Value* v = Param(hash, AnimatorParameterType::Bool, "GetBool");
  return v ? v->b : false;
}
void Animator::SetTrigger(int hash) {
  // The trigger stays set across advances until a transition that tests it starts or ResetTrigger
  // clears it; setting it twice counts once.
  if (Value* v = Param(hash, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(int hash) {
  if (Value* v = Param(hash, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
// Asks without logging, unlike the getters, so callers can probe for optional parameters.
bool Animator::HasParameter(int hash) const { return _controller && _controller->FindParameter(hash) >= 0; }

// ---- queries ----

float Animator::StateSpeed(int layer, int state) const {
  const AnimatorStateDef& def =
      _controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  float s = def.speed;
  // The parameter multiplies the state's own speed: 2 with a parameter of 0.5 gives 1, and a
  // parameter of 0 holds the state still.
  if (def.speedParameter >= 0) s *= _values[static_cast<std::size_t>(def.speedParameter)].f;
  return s;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  if (!_controller || state < 0) return info;
  const AnimatorStateDef& def =
      _controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  info.name = def.name;
  info.shortNameHash = def.shortNameHash;
  info.fullPathHash = def.fullPathHash;
  info.tagHash = def.tagHash;
  // Not wrapped for loops: 2.25 means a quarter of the way through the third pass.
  info.normalizedTime = time;
  info.length = def.length;
  info.speed = def.speed;
  info.speedMultiplier = def.speedParameter >= 0 ? _values[static_cast<std::size_t>(def.speedParameter)].f : 1.0f;
  info.loop = def.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerState& L = _layers[static_cast<std::size_t>(layer)];
  // During a transition this is still the state being left; the target becomes current only when
  // the transition ends.
  return Info(layer, L.current, L.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerState& L = _layers[static_cast<std::size_t>(layer)];
  if (!L.inTransition) return {};
  return Info(layer, L.next, L.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && _layers[static_cast<std::size_t>(layer)].inTransition;
}

bool Animator::HasState(int layer, int stateHash) const {
  if (!_controller || layer < 0 || layer >= layerCount()) return false;
  return _controller->layers()[static_cast<std::size_t>(layer)].FindState(stateHash) >= 0;
}

std::string Animator::GetLayerName(int layer) const {
  if (!_controller || layer < 0 || layer >= layerCount()) return {};
  return _controller->layers()[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (int l = 0; l < layerCount(); ++l)
    if (_controller->layers()[static_cast<std::size_t>(l)].name == name) return l;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? _layers[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < layerCount()) _layers[static_cast<std::size_t>(layer)].weight = weight;
}

// Turns the current state's normalized time into a frame index, or -1 if there are no frames. With
// 3 frames, a looping time of 1.5 wraps to 0.5 and gives floor(1.5) = 1.
int Animator::CurrentFrame(int layer) const {
  if (layer < 0 || layer >= layerCount()) return -1;
  const LayerState& L = _layers[static_cast<std::size_t>(layer)];
  const AnimatorStateDef& def =
      _controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(L.current)];
  const int n = static_cast<int>(def.frames.size());
  if (n == 0) return -1;
  float t = L.currentTime;
  if (def.loop) {
    // Subtracting the floor also wraps negative times: -0.25 becomes 0.75.
    t -= std::floor(t);
  } else if (t >= 1.0f) {
    return n - 1;
  }
  const int index = static_cast<int>(std::floor(t * static_cast<float>(n)));
  // A non-looping state played backwards can have a negative time, and rounding in the product
  // could reach n; both are held to a real frame.
  return index < 0 ? 0 : (index >= n ? n - 1 : index);
}

const std::string& Animator::CurrentFrameName(int layer) const {
  const int index = CurrentFrame(layer);
  if (index < 0) return kNoFrame;
  const LayerState& L = _layers[static_cast<std::size_t>(layer)];
  return _controller->layers()[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(L.current)]
      .frames[static_cast<std::size_t>(index)];
}

// Only queues the request; the layer acts on it at its next UpdateLayer, and a later Play on that
// layer replaces it. A negative layer means the first layer that has the state, not all of them.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (!_controller) return;
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? layerCount() - 1 : layer;
  for (int l = first; l <= last && l < layerCount(); ++l) {
    const int state = _controller->layers()[static_cast<std::size_t>(l)].FindState(stateHash);
    if (state < 0) continue;
    LayerState& L = _layers[static_cast<std::size_t>(l)];
    L.hasPendingPlay = true;
    L.pendingState = state;
    L.pendingTime = normalizedTime;
    return;
  }
  Warn(stateHash, "Play: no state with hash " + std::to_string(stateHash) +
                      (layer < 0 ? std::string(" in any layer") : " in layer " + std::to_string(layer)) +
                      " of controller '" + _controller->name() + "'");
}

// ---- advancing ----

void Animator::OnEnable() { AnimatorSystem::Current().Register(this); }

void Animator::OnDisable() {
  // Looks the system up only if a world exists, so disabling an animator while no world is current
  // does nothing.
  if (auto* system = World::TryCurrent() ? World::TryCurrent()->GetSystem<AnimatorSystem>() : nullptr)
    system->Unregister(this);
}

bool Animator::Interrupted() const { return !isActiveAndEnabled() || _hasPendingController; }

// Runs one kind of hook for a state and returns false when the advance must stop. All hooks get
// the same info, taken before the first one runs.
bool Animator::RunHooks(HookCall call, int layer, int state, float time) {
  auto& hooks = _hooks[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
  if (hooks.empty()) return true;
  const AnimatorStateInfo info = Info(layer, state, time);
  const unsigned generation = _generation;
  for (std::size_t i = 0; i < hooks.size(); ++i) {
    StateMachineBehaviour* hook = hooks[i].get();
    switch (call) {
      case HookCall::Enter:
        hook->OnStateEnter(this, info, layer);
        break;
      case HookCall::Update:
        hook->OnStateUpdate(this, info, layer);
        break;
      case HookCall::Exit:
        hook->OnStateExit(this, info, layer);
        break;
    }
    // Checked after every hook and before hooks is touched again, since a rebuild would leave that
    // reference dangling.
    if (generation != _generation || Interrupted()) return false;
  }
  return true;
}

void Animator::Advance(float deltaSeconds) {
  // A hook that calls Advance on its own animator gets no nested advance.
  if (!_controller || _updating) return;
  _updating = true;
  const float dt = deltaSeconds * speed;
  for (int l = 0; l < layerCount(); ++l)
    if (!UpdateLayer(l, dt)) break;
  // Must be cleared before the deferred calls below, or they would park their requests again.
  _updating = false;
  if (_hasPendingController) {
    _hasPendingController = false;
    SetRuntimeAnimatorController(std::move(_pendingController));
  }
  // Comes after the swap, so with both pending the new controller is the one rebound.
  if (_rebindPending) {
    _rebindPending = false;
    Rebind();
  }
}

// Advances one layer by dt seconds, already scaled by the animator's speed. False means a hook
// interrupted the advance, and Advance then skips the remaining layers too.
bool Animator::UpdateLayer(int layer, float dt) {
  const AnimatorLayerDef& def = _controller->layers()[static_cast<std::size_t>(layer)];
  LayerState& L = _layers[static_cast<std::size_t>(layer)];
  auto length = [&](int s) { return def.states[static_cast<std::size_t>(s)].length; };

  if (L.hasPendingPlay) {
    // Cleared before any hook runs, so a Play called from a hook is kept for the next advance.
    L.hasPendingPlay = false;
    const bool timeGiven = std::isfinite(L.pendingTime);
    // Nothing has been entered yet, so the played state simply replaces the default one, whose
    // hooks never run; Enter follows below.
    if (!L.entered) {
      L.current = L.pendingState;
      L.currentTime = timeGiven ? L.pendingTime : 0.0f;
    } else if (L.pendingState != L.current || L.inTransition) {
      if (L.inTransition) {
        L.inTransition = false;
        // The transition's target already had its Enter call, so cancelling needs a matching Exit,
        // even when that target is the state being played.
        if (!RunHooks(HookCall::Exit, layer, L.next, L.nextTime)) return false;
      }
      if (L.pendingState != L.current) {
        const int old = L.current;
        const float oldTime = L.currentTime;
        // The new state is in place before the hooks run, so a hook that asks for the current
        // state sees it. The old index and time are kept for Exit.
        L.current = L.pendingState;
        L.currentTime = timeGiven ? L.pendingTime : 0.0f;
        L.justEntered = true;
        if (!RunHooks(HookCall::Exit, layer, old, oldTime)) return false;
        if (!RunHooks(HookCall::Enter, layer, L.current, L.currentTime)) return false;
      } else if (timeGiven) {
        L.currentTime = L.pendingTime;
      }
    } else if (timeGiven) {
      // Replaying the running state only moves its clock and runs no hooks; without a finite time
      // it changes nothing.
      L.currentTime = L.pendingTime;
      L.justEntered = true;
    }
  }
  if (!L.entered) {
    L.entered = true;
    L.justEntered = true;
    if (!RunHooks(HookCall::Enter, layer, L.current, L.currentTime)) return false;
  }

  const float previous = L.currentTime;
  // Times are in state lengths: 0.1 s at speed 1 in a 0.5 s state adds 0.2.
  L.currentTime += dt * StateSpeed(layer, L.current) / length(L.current);
  // While a transition runs both clocks move and no other transition is looked for, so it can be
  // cut short only by Play or a reset.
  if (L.inTransition) {
    L.nextTime += dt * StateSpeed(layer, L.next) / length(L.next);
    L.transitionElapsed += dt;
  } else if (const int ti = FindTransition(layer, previous, L.currentTime, L.justEntered); ti >= 0) {
    const AnimatorTransitionDef& t = def.transitions[static_cast<std::size_t>(ti)];
    // The transition consumes the triggers it tested.
    for (const auto& c : t.conditions) {
      const auto& p = _controller->parameters()[static_cast<std::size_t>(c.parameter)];
      // Bools keep their value. Triggers are cleared only once the whole transition has passed, so
      // a failed test does not use them up.
      if (p.type == AnimatorParameterType::Trigger) _values[static_cast<std::size_t>(c.parameter)].b = false;
    }
    L.inTransition = true;
    L.transition = ti;
    L.next = t.to;
    L.nextTime = t.offset;
    L.transitionElapsed = 0.0f;
    // A duration that is not fixed is a fraction of the state being left: 0.25 of a 0.4 s state is
    // 0.1 s.
    L.transitionDuration = t.fixedDuration ? t.duration : t.duration * length(L.current);
    if (!RunHooks(HookCall::Enter, layer, L.next, L.nextTime)) return false;
  }
  L.justEntered = false;

  // A zero duration ends in the advance that started it, as 0 >= 0: the target's Enter, the old
  // state's Exit and the target's Update all run in one call.
  if (L.inTransition && L.transitionElapsed >= L.transitionDuration) {
    const int old = L.current;
    const float oldTime = L.currentTime;
    L.current = L.next;
    L.currentTime = L.nextTime;
    L.inTransition = false;
    L.next = -1;
    L.transition = -1;
    if (!RunHooks(HookCall::Exit, layer, old, oldTime)) return false;
  }
  if (!RunHooks(HookCall::Update, layer, L.current, L.currentTime)) return false;
  // Both states get Update during a transition, the one being left first.
  if (L.inTransition && !RunHooks(HookCall::Update, layer, L.next, L.nextTime)) return false;
  return true;
}

// Returns the index of the first transition that may start, or -1. Any-state transitions are tried
// before the state's own, each in stored order, so order decides between several that pass.
int Animator::FindTransition(int layer, float previousTime, float time, bool justEntered) const {
  const AnimatorLayerDef& def = _controller->layers()[static_cast<std::size_t>(layer)];
  const int current = _layers[static_cast<std::size_t>(layer)].current;
  auto passes = [&](const AnimatorTransitionDef& t) {
    if (t.hasExitTime) {
      if (t.exitTime >= 1.0f) {
        // From 1 up the exit time is a single point on the unwrapped clock: with 2, every time
        // from 2 on passes, so conditions may come true later.
        if (time < t.exitTime) return false;
      } else {
        // Below 1 the exit time recurs in every loop: it must be crossed during this advance (a state
        // just entered counts its start as crossed).
        const float k = std::floor(time - t.exitTime);
        // The latest crossing point at or before time. With exit time 0.25, going from 1.1 to 1.3
        // gives k = 1 and 1.25, which was crossed; from 1.3 to 1.5 it is 1.25 again and was not.
        const float threshold = k + t.exitTime;
        const bool crossed =
            k >= 0.0f && threshold <= time && (threshold > previousTime || (justEntered && threshold >= previousTime));
        if (!crossed) return false;
      }
    }
    return ConditionsHold(t);
  };
  for (int ti : def.anyStateTransitions) {
    const AnimatorTransitionDef& t = def.transitions[static_cast<std::size_t>(ti)];
    // Otherwise an any-state transition whose conditions stay true would keep restarting its own
    // target.
    if (t.to == current && !t.canTransitionToSelf) continue;
    if (passes(t)) return ti;
  }
  for (int ti : def.stateTransitions[static_cast<std::size_t>(current)])
    if (passes(def.transitions[static_cast<std::size_t>(ti)])) return ti;
  return -1;
}

// All conditions must hold; an empty list passes, leaving the exit time alone to decide.
bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
  for (const auto& c : t.conditions) {
    const Value& v = _values[static_cast<std::size_t>(c.parameter)];
    const auto type = _controller->parameters()[static_cast<std::size_t>(c.parameter)].type;
    const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        // Bools and triggers share the b field, so If works for both.
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold is cut to a whole number before comparing: 2.7 matches 2.
        ok = v.i == static_cast<int>(c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v.i != static_cast<int>(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace eng
