// World: the frame loop, component life cycle, routines, destruction and scene loading.
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
// Runs the frame for the objects, components, systems and routines a World owns. Tick() moves the
// clock, runs the fixed steps, then updates, routines, late updates and system callbacks, and last
// carries out the queued destroys and scene loads, so that hooks do not pull objects out from
// under a running pass. Component lists hold raw pointers, and each component stores its own index
// in them; removal leaves a null slot until a later compaction. Worlds nest through this pointer
// to the current one.
World* g_current = nullptr;
// See detail::KindsGeneration.
std::uint64_t g_kindsGeneration = 0;

// Runs one hook of one component; an exception is logged and does not stop the frame.
template <class Fn>
void SafeCall(Component* c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(hook) + " of " + c->KindName() + " on '" + c->gameObject()->Path() +
                    "' threw: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(hook) + " of " + c->KindName() + " threw a non-standard exception");
  }
}

// Used to keep Transforms out of the hook and destroy paths: they get no Awake or OnEnable and go
// only with their GameObject.
bool IsTransform(const Component* c) { return c->gameObject() && c == c->gameObject()->transform(); }
}  // namespace

// Worlds stack: the new one becomes current and remembers the one it covers, so they must be
// destroyed in reverse order of creation. Only a World with none beneath it resets the
// process-wide input, event log and quit state.
World::World(WorldSettings settings) : _settings(settings), _previous(g_current) {
  g_current = this;
  ++g_kindsGeneration;
  if (!_previous) {
    Input::Reset();
    EventLog::Clear();
    Application::ResetQuit();
  }
}

World::~World() {
  // Set first so that RequestSceneLoad drops loads asked for by OnDestroy hooks.
  _destroying = true;
  // Objects go while the systems and g_current still stand, because destroy hooks may call the
  // World and the systems are told of each destroyed object.
  DestroyAllObjects();
  _routines.clear();
  _objects.clear();
  _systems.clear();
  _systemsBySlot.clear();
  g_current = _previous;
  ++g_kindsGeneration;
}

World& World::Current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: no eng::World exists (create one before using the engine)\n");
    std::abort();
  }
  return *g_current;
}
World* World::TryCurrent() { return g_current; }

// Slot numbers are shared by the whole process, so a slot means the same in each World; AddSystem
// grows its table to fit.
std::size_t World::NextSystemSlot() {
  static std::size_t next = 0;
  return next++;
}

// _systems owns the systems in call order, while _systemsBySlot holds raw pointers for lookup.
// Those pointers survive the sort because moving a unique_ptr does not move the object. Equal
// Order() values keep the order in which they were added.
void World::AddSystem(std::size_t slot, std::unique_ptr<EngineSystem> sys) {
  if (slot >= _systemsBySlot.size()) _systemsBySlot.resize(slot + 1, nullptr);
  _systemsBySlot[slot] = sys.get();
  _systems.push_back(std::move(sys));
  std::stable_sort(_systems.begin(), _systems.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- objects and components

GameObject* World::CreateObject(std::string name, Transform* parent) {
  // A child joins its parent's scene even when another scene is active. With neither a parent nor
  // an active scene, an "Untitled" scene is made and becomes active.
  Scene* scene = parent ? parent->gameObject()->scene() : _activeScene;
  if (!scene) {
    _scenes.push_back(std::make_unique<Scene>("Untitled"));
    scene = _scenes.back().get();
    scene->_loaded = true;
    _activeScene = scene;
  }
  std::unique_ptr<GameObject> go(new GameObject(std::move(name), scene));
  GameObject* raw = go.get();
  raw->_worldIndex = _objects.size();
  _objects.push_back(std::move(go));
  // A new object has no old place to leave and no world values to keep, so it is linked directly
  // instead of through SetParent.
  if (parent) {
    parent->_children.push_back(raw->transform());
    raw->transform()->_parent = parent;
  } else {
    scene->_roots.push_back(raw);
  }
  return raw;
}

// Files the component in the list of everything, the list of its kind and, if it has frame hooks,
// the ticking list. The index stored for each list lets ForgetComponent clear the slots without
// searching.
void World::RegisterComponent(Component* c) {
  c->_worldIndex = _components.size();
  _components.push_back(c);
  if (c->_kindId >= _byKind.size()) {
    _byKind.resize(c->_kindId + 1);
    _liveOfKind.resize(c->_kindId + 1, 0);
  }
  auto& kind = _byKind[c->_kindId];
  c->_kindIndex = kind.size();
  kind.push_back(c);
  // Raised only when a kind's live count leaves zero; another component of a kind already present
  // does not change the generation.
  if (_liveOfKind[c->_kindId]++ == 0) ++g_kindsGeneration;
  if (c->_frameHooks != 0) {
    c->_tickIndex = _ticking.size();
    _ticking.push_back(c);
  }
}

void World::ForgetComponent(Component* c) {
  // Makes a repeated call harmless: once the slot is cleared or reused, it no longer holds this
  // component.
  if (c->_worldIndex >= _components.size() || _components[c->_worldIndex] != c) return;
  // Slots are set to null rather than erased, so passes that walk these lists by index do not skip
  // or repeat entries.
  _components[c->_worldIndex] = nullptr;
  _byKind[c->_kindId][c->_kindIndex] = nullptr;
  --_liveOfKind[c->_kindId];
  if (c->_frameHooks != 0) _ticking[c->_tickIndex] = nullptr;
}

// Closes the null gaps and rewrites the stored indices, keeping the relative order that
// CollectOfKinds sorts by. It must not run while a pass walks one of these lists, since the
// entries shift.
void World::CompactComponentLists() {
  std::erase(_components, nullptr);
  for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_worldIndex = i;
  for (auto& kind : _byKind) {
    if (std::find(kind.begin(), kind.end(), nullptr) == kind.end()) continue;
    std::erase(kind, nullptr);
    for (std::size_t i = 0; i < kind.size(); ++i) kind[i]->_kindIndex = i;
  }
  std::erase(_ticking, nullptr);
  for (std::size_t i = 0; i < _ticking.size(); ++i) _ticking[i]->_tickIndex = i;
}

// Awake runs once in a component's life, even if it is disabled; OnEnable runs each time it
// becomes active; Start is only queued here. Inside an AwakeBatch all of this is put off until the
// outermost batch ends.
void World::ActivateComponent(Component* c) {
  if (IsTransform(c)) return;
  if (_awakeBatchDepth > 0) {
    _pendingAwake.emplace_back(c);
    return;
  }
  if (!c->_awoken) {
    c->_awoken = true;
    SafeCall(c, "Awake", [&] { c->Awake(); });
  }
  // Checked after Awake because that hook may have destroyed or disabled the component, or
  // deactivated its object. The _enabledCalled test prevents a second OnEnable without an
  // OnDisable in between.
  if (c->IsDestroyed() || !c->_enabled || !c->_gameObject->activeInHierarchy() || c->_enabledCalled) return;
  c->_enabledCalled = true;
  SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
  if (!c->_started) _pendingStart.emplace_back(c);
}

void World::DeactivateComponent(Component* c) {
  if (IsTransform(c)) return;
  if (c->_enabledCalled) {
    // Cleared before the hook runs, so a nested deactivation from inside OnDisable does not call
    // it again.
    c->_enabledCalled = false;
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
  }
  StopRoutines(c);
}

void World::RunPendingStarts() {
  // Components enabled during a Start are started in the same pass.
  for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
    // A component disabled and enabled again before its Start is queued twice; _started lets only
    // the first entry through. Entries are read by index because Start may grow the vector.
    Component* c = _pendingStart[i].get();
    if (!c || c->_started || !c->_enabledCalled) continue;
    c->_started = true;
    SafeCall(c, "Start", [&] { c->Start(); });
  }
  // Keep the ones not started yet (disabled before their Start) for when they are enabled again:
  // ActivateComponent queues them anew, so the list can simply be cleared.
  _pendingStart.clear();
}

template <class Fn>
void World::ForEachActiveComponent(Fn&& fn) {
  // The count is taken up front, so components registered by a callback wait for the next pass.
  // Reading by index survives a reallocation of the list.
  const std::size_t n = _components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (!c || !c->_enabledCalled || !c->_started) continue;
    fn(c);
  }
}

template <class Fn>
void World::ForEachTicking(std::uint8_t hook, Fn&& fn) {
  // Components added by a hook wait for the next pass, as in ForEachActiveComponent.
  const std::size_t n = _ticking.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = _ticking[i];
    // One list serves all the frame hooks; the bit test picks the components that have this one.
    if (!c || !(c->_frameHooks & hook) || !c->_enabledCalled || !c->_started) continue;
    fn(c);
  }
}

void World::RequestDestroy(Object* o, float delay) {
  if (!o) return;
  if (delay > 0.0f) {
    // The delay runs on scaled time, so it stands still while the time scale is 0. A delay of 2
    // asked for at time 10 falls due at 12, and until then the object is not marked as destroyed.
    _delayedDestroys.push_back({Ref<Object>(o), _clock.time + delay});
    return;
  }
  // An object already marked, directly or through an ancestor, is not queued a second time.
  if (o->IsDestroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    // Mark the whole subtree so lookups and new destroy calls see it at once.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->MarkDestroyRequested();
      for (auto& c : g->_components) c->MarkDestroyRequested();
      for (Transform* t : g->transform()->children()) stack.push_back(t->gameObject());
    }
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (IsTransform(c)) {
      Debug::LogError("a Transform cannot be destroyed; destroy its GameObject instead");
      return;
    }
    c->MarkDestroyRequested();
  }
  // Only queued here; the hooks run and the memory is freed in ProcessDestroys.
  _destroyQueue.emplace_back(o);
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->_gameObject;
  if (c->_enabledCalled) {
    c->_enabledCalled = false;
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
  }
  StopRoutines(c);
  // Paired with Awake: a component that never woke gets no OnDestroy.
  if (c->_awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
  ForgetComponent(c);
  auto& list = go->_components;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  // Erasing the owning pointer frees the component, so this comes after the hooks and after
  // ForgetComponent has read its indices.
  if (it != list.end()) list.erase(it);
}

// Works through the whole subtree in phases: every OnDisable, then every OnDestroy, then the
// notices to the systems, and only then the freeing. A hook can therefore still reach the other
// objects of the subtree.
void World::DestroyNow(GameObject* root) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    const auto& kids = g->transform()->children();
    // Pushed in reverse so that the first child is popped first; the subtree list then runs parent
    // before child, in sibling order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  for (GameObject* g : subtree) {
    // Copied to a separate list because a hook may add components to the object while the loop
    // runs.
    std::vector<Component*> comps;
    for (auto& c : g->_components) comps.push_back(c.get());
    for (Component* c : comps) {
      if (IsTransform(c)) continue;
      if (c->_enabledCalled) {
        c->_enabledCalled = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
      }
      StopRoutines(c);
    }
  }
  for (GameObject* g : subtree) {
    std::vector<Component*> comps;
    for (auto& c : g->_components) comps.push_back(c.get());
    for (Component* c : comps)
      if (!IsTransform(c) && c->_awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (GameObject* g : subtree)
    for (auto& sys : _systems) sys->OnObjectDestroyed(g);
  // Takes the root out of its parent's or scene's list, which would otherwise keep a pointer to a
  // freed object.
  root->transform()->DetachFromParent();
  // Children of objects outside the subtree that were re-parented during OnDestroy stay alive.
  std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
  // The component lists hold raw pointers, so their slots are cleared before the objects that own
  // the components are freed below.
  for (GameObject* g : subtree)
    for (auto& c : g->_components)
      if (!IsTransform(c.get())) ForgetComponent(c.get());
  std::erase_if(_objects, [&](const std::unique_ptr<GameObject>& p) { return doomed.count(p.get()) > 0; });
  // Erasing shifted the objects, and CollectOfKinds sorts by this index.
  for (std::size_t i = 0; i < _objects.size(); ++i) _objects[i]->_worldIndex = i;
}

void World::ProcessDestroys() {
  // The index advances only past entries that stay, because an erase moves the next entry into the
  // current position.
  for (std::size_t i = 0; i < _delayedDestroys.size();) {
    auto& d = _delayedDestroys[i];
    if (!d.target) {
      _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
    } else if (_clock.time >= d.when) {
      // Read before the erase, since d refers into the vector being changed.
      Object* o = d.target.get();
      _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
      RequestDestroy(o, 0);
    } else {
      ++i;
    }
  }
  if (_destroyQueue.empty()) return;  // nothing to free this frame: no compaction either
  while (!_destroyQueue.empty()) {
    // Hooks may ask for more destruction while this batch runs. Those requests collect in the
    // emptied member and are handled by the next round, so the queue is empty when the loop ends.
    auto queue = std::move(_destroyQueue);
    _destroyQueue.clear();
    for (auto& ref : queue) {
      Object* o = ref.get();
      // An earlier entry may already have freed this one, such as a component queued before its
      // whole object was.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
  CompactComponentLists();
}

void World::KeepAcrossLoads(GameObject* go) {
  // Acts on the root, so keeping a child keeps its entire tree. The kept scene is not in _scenes,
  // which is why a Single load leaves it alone.
  GameObject* root = go->transform()->root()->gameObject();
  if (!_keptScene) {
    _keptScene = std::make_unique<Scene>("DontDestroyOnLoad");
    _keptScene->_loaded = true;
  }
  if (root->_scene == _keptScene.get()) return;
  if (root->_scene) std::erase(root->_scene->_roots, root);
  _keptScene->_roots.push_back(root);
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Descendants carry their own scene pointer, so each is updated along with the root.
    g->_scene = _keptScene.get();
    for (Transform* t : g->transform()->children()) stack.push_back(t->gameObject());
  }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  // Runs the routine at once up to its first wait; ResumeRoutines continues it from there. An
  // invalid routine or an inactive owner gives an empty handle.
  if (!routine.valid()) return {};
  if (!owner || !owner->isActiveAndEnabled()) {
    Debug::LogWarning(
        "a routine cannot start on an inactive or disabled component" +
        (owner ? " (" + owner->KindName() + " on '" + owner->gameObject()->Path() + "')" : std::string()));
    return {};
  }
  auto task = std::make_shared<RoutineTask>();
  task->owner = owner;
  // Lets ResumeRoutines notice that the owner is gone without touching the raw owner pointer.
  task->ownerToken = owner->LifetimeToken();
  task->root = std::move(routine);
  task->root.handle().promise().task = task.get();
  task->leaf = task->root.handle();
  // Listed before the first resume so that StopRoutines can already find it if the body disables
  // its own component.
  _routines.push_back(task);
  // A coroutine frame must not be destroyed while it is executing. With this flag set, StopRoutine
  // only notes the request, and the frame is released after resume() returns.
  task->resuming = true;
  task->leaf.resume();
  task->resuming = false;
  // An exception from the body is kept in the promise, so it has to be looked for after each
  // resume.
  if (auto& err = task->root.handle().promise().error) {
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      Debug::LogError("routine of " + owner->KindName() + " threw: " + e.what());
    } catch (...) {
      Debug::LogError("routine of " + owner->KindName() + " threw");
    }
    err = nullptr;
    task->finished = true;
  }
  if (task->stopRequested) task->root = Routine{};
  return RoutineHandle(task);
}

void World::StopRoutine(const RoutineHandle& handle) {
  auto& t = handle.task();
  if (!t || t->finished || t->stopRequested) return;
  t->stopRequested = true;
  // An idle routine is released at once, which also runs the destructors of its local variables.
  if (!t->resuming) t->root = Routine{};
}

void World::StopRoutines(Component* owner) {
  for (std::size_t i = 0; i < _routines.size(); ++i) {
    auto t = _routines[i];
    // Stopped tasks stay in the list until ResumeRoutines erases them, so a loop over _routines is
    // not disturbed.
    if (t->owner == owner) StopRoutine(RoutineHandle(t));
  }
}

// Records what the suspended coroutine h waits for. As h need not be the root, it becomes the leaf
// that is resumed next. The stored frame and step counts keep even a wait of zero seconds from
// ending within the same frame.
void World::Park(Routine::Handle h, WaitKind kind, double target, std::function<bool()> condition) {
  RoutineTask* t = h.promise().task;
  if (!t) return;
  t->leaf = h;
  t->wait = kind;
  t->target = target;
  t->frame = _clock.frameCount;
  t->fixedStep = _clock.fixedStepCount;
  t->condition = std::move(condition);
}

void World::ResumeRoutines(bool fixedPhase) {
  const std::size_t n = _routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Holding a shared pointer keeps the task valid if the resumed code starts routines and the
    // vector reallocates.
    std::shared_ptr<RoutineTask> t = _routines[i];
    if (t->finished || t->stopRequested) continue;
    if (t->ownerToken.expired()) {
      StopRoutine(RoutineHandle(t));
      continue;
    }
    bool ready = false;
    if (fixedPhase) {
      // RunFixedStep raises the count before calling this, so a wait parked in FixedUpdate at
      // count 4 ends in that same step, at count 5.
      ready = t->wait == WaitKind::FixedStep && _clock.fixedStepCount > t->fixedStep;
    } else if (_clock.frameCount > t->frame) {
      switch (t->wait) {
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::GameSeconds:
          // The tolerance absorbs the rounding of summed frame times, which could otherwise cost
          // one more frame.
          ready = _clock.time >= t->target - 1e-9;
          break;
        case WaitKind::RealSeconds:
          ready = _clock.unscaledTime >= t->target - 1e-9;
          break;
        case WaitKind::Until:
          // An empty condition counts as met.
          ready = !t->condition || t->condition();
          break;
        default:
          break;
      }
    }
    // The condition may itself have stopped this routine, which releases its frame at once;
    // resuming it then would be invalid.
    if (!ready || t->stopRequested) continue;
    // Cleared before resuming because the routine may park again during resume(); clearing
    // afterwards would wipe out the new wait.
    t->wait = WaitKind::None;
    t->condition = nullptr;
    t->resuming = true;
    t->leaf.resume();
    t->resuming = false;
    auto& err = t->root.handle().promise().error;
    if (err) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        Debug::LogError("routine of " + t->owner->KindName() + " threw: " + e.what());
      } catch (...) {
        Debug::LogError("routine threw a non-standard exception");
      }
      err = nullptr;
      t->finished = true;
    }
    if (t->stopRequested) t->root = Routine{};
  }
  std::erase_if(_routines, [](const std::shared_ptr<RoutineTask>& t) {
    // A task still being resumed is left for the call that is resuming it.
    if (!(t->finished || t->stopRequested) || t->resuming) return false;
    t->root = Routine{};
    return true;
  });
}

// ---------------------------------------------------------------- frame

void World::RunFixedStep() {
  // While this is set, eng::Time reports the fixed step and fixed time to hooks, systems and
  // routines alike.
  _clock.inFixedStep = true;
  RunPendingStarts();
  ForEachTicking(detail::kFixedUpdateHook, [](Component* c) { SafeCall(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFixedStep();
  ++_clock.fixedStepCount;
  ResumeRoutines(true);
  _clock.inFixedStep = false;
}

void World::Tick(double realDeltaSeconds) {
  // A positive fixedFrameTime replaces the measured time, so every frame advances by the same
  // amount however long it really took.
  double dt = _settings.fixedFrameTime > 0 ? _settings.fixedFrameTime : realDeltaSeconds;
  // Bounds the catch-up work after a stall: a 2 s frame counts as 1/3 s, which at scale 1 means at
  // most 17 fixed steps.
  dt = std::clamp(dt, 0.0, static_cast<double>(Time::kMaximumDeltaTime));
  ++_clock.frameCount;
  _clock.unscaledDeltaTime = static_cast<float>(dt);
  _clock.deltaTime = static_cast<float>(dt * _clock.timeScale);
  _clock.unscaledTime += dt;
  _clock.realTime += dt;
  const double frameStartTime = _clock.time;
  _clock.time += dt * _clock.timeScale;

  Input::Dispatch();
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrameStart();

  // Fixed steps: as many 0.02 s steps as fit into the scaled time that passed.
  const double step = Time::kFixedDeltaTime;
  (void)frameStartTime;
  // What does not fill a step carries over: a first frame of 0.05 s runs two steps and leaves
  // about 0.01 s for the next. At time scale 0 no time is added, so no new steps fall due.
  while (_clock.fixedTime + step <= _clock.time + 1e-9) {
    _clock.fixedTime += step;
    RunFixedStep();
  }

  // Needed even after fixed steps: a frame may run none, and a step may have enabled more
  // components.
  RunPendingStarts();
  ForEachTicking(detail::kUpdateHook, [](Component* c) { SafeCall(c, "Update", [&] { c->Update(); }); });
  ResumeRoutines(false);
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnAfterUpdate();
  ForEachTicking(detail::kLateUpdateHook, [](Component* c) { SafeCall(c, "LateUpdate", [&] { c->LateUpdate(); }); });
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnAfterLateUpdate();
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();
  // Runs once the component passes are over, since it compacts the lists they walk.
  ProcessDestroys();
  ProcessSceneLoads();
}

void World::AdvanceSuspendedTime(double seconds) {
  // Moves only the real-time clock, so delayed destroys, timed waits and fixed steps do not jump
  // ahead after a suspension.
  if (seconds > 0) _clock.realTime += seconds;
}

void World::SendApplicationPause(bool paused) {
  // Set before the hooks so that they already see the new state.
  Application::SetPausedFlag(paused);
  ForEachActiveComponent(
      [paused](Component* c) { SafeCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}
void World::SendApplicationFocus(bool focused) {
  Application::SetFocusedFlag(focused);
  ForEachActiveComponent(
      [focused](Component* c) { SafeCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
}
void World::DestroyAllObjects() {
  // OnDestroy may create objects, so repeat a little.
  for (int pass = 0; pass < 4 && !_objects.empty(); ++pass) {
    // Only roots are requested, as their children go with them. The request just queues, so
    // _objects does not change during this loop.
    for (auto& go : _objects)
      if (!go->transform()->parent()) RequestDestroy(go.get(), 0);
    ProcessDestroys();
  }
}

void World::SendApplicationQuit() {
  // Components that never got their Start still hear about the quit.
  const std::size_t n = _components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_enabledCalled) SafeCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  }
  Application::Quit();
}

// ---------------------------------------------------------------- scenes

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes) out.push_back(s.get());
  if (_keptScene) out.push_back(_keptScene.get());
  return out;
}

void World::UnloadScene(Scene* scene) {
  // Works on a copy, because destroying a root removes it from the scene's own list.
  auto roots = scene->_roots;
  for (GameObject* r : roots) RequestDestroy(r, 0);
  // Destroyed now rather than at the end of the frame, because the caller frees the Scene
  // afterwards and its objects still point to it.
  ProcessDestroys();
  scene->_loaded = false;
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  // Copied, since a Single load frees the scene that holds the name before the event is raised.
  const std::string previous = _activeScene ? _activeScene->name() : std::string();
  if (mode == LoadSceneMode::Single) {
    // The scenes are moved out and the active scene cleared before unloading, so a parentless
    // object created by a destroy hook does not land in a scene about to be freed; CreateObject
    // makes a new one for it.
    auto scenes = std::move(_scenes);
    _scenes.clear();
    _activeScene = nullptr;
    for (auto& s : scenes) UnloadScene(s.get());
  }
  _scenes.push_back(std::make_unique<Scene>(name));
  Scene* scene = _scenes.back().get();
  Scene* before = _activeScene;
  _activeScene = scene;
  bool built = false;
  {
    // Holds back Awake until the builder has finished, so the first component to wake finds the
    // whole scene in place. The enclosing block ends the batch before the scene events are raised.
    AwakeBatch batch;
    for (auto& builder : _builders)
      if (builder(name)) {
        built = true;
        break;
      }
  }
  if (!built) {
    Debug::LogError("scene '" + name + "' is not known to any scene builder");
    // An additive load of an unknown name is undone completely. In Single mode the old scenes are
    // already gone, so the empty new scene stays active, the events are raised and the result is
    // false.
    if (mode == LoadSceneMode::Additive) {
      _activeScene = before;
      _scenes.pop_back();
      return false;
    }
  }
  scene->_loaded = true;
  _sceneLoaded.Invoke(name);
  _activeSceneChanged.Invoke(previous, name);
  return built;
}

void World::RequestSceneLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
  if (_destroying) return;
  _sceneRequests.push_back({name, mode, std::move(op)});
}

void World::ProcessSceneLoads() {
  if (_sceneRequests.empty()) return;
  // Loads requested while these run go into the emptied member and wait for the next frame; kept
  // requests are appended after them.
  auto requests = std::move(_sceneRequests);
  _sceneRequests.clear();
  std::vector<SceneRequest> keep;
  for (auto& r : requests) {
    if (r.op) {
      if (r.op->progress < 0.9f) {
        // Goes 0.3, 0.6, 0.9 over three frames, so an asynchronous load builds its scene in the
        // fourth at the earliest. The min keeps float rounding from passing 0.9.
        r.op->progress = std::min(0.9f, r.op->progress + 0.3f);
        keep.push_back(std::move(r));
        continue;
      }
      if (!r.op->allowSceneActivation) {
        keep.push_back(std::move(r));
        continue;
      }
    }
    LoadSceneNow(r.name, r.mode);
    if (r.op) {
      r.op->progress = 1.0f;
      r.op->isDone = true;
      if (r.op->completed) r.op->completed();
    }
  }
  for (auto& r : keep) _sceneRequests.push_back(std::move(r));
}

// ---------------------------------------------------------------- lookups by kind

void World::CollectOfKinds(const std::vector<std::uint32_t>& kinds, bool includeInactive,
                           std::vector<Component*>& out) const {
  // Each kind must be a valid index into _byKind, which grows only as components register. The
  // results are appended to out, and then all of out is sorted.
  for (std::uint32_t kind : kinds)
    for (Component* c : _byKind[kind]) {
      if (!c) continue;
      const GameObject* go = c->_gameObject;
      // Objects marked for destruction are left out even before they are freed.
      if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
      out.push_back(c);
    }
  // Objects in creation order, then each object's components in its own order (attach order, which
  // is also the order of _components).
  std::sort(out.begin(), out.end(), [](const Component* a, const Component* b) {
    if (a->_gameObject != b->_gameObject) return a->_gameObject->_worldIndex < b->_gameObject->_worldIndex;
    return a->_worldIndex < b->_worldIndex;
  });
}

// ---------------------------------------------------------------- AwakeBatch

AwakeBatch::AwakeBatch() { ++World::Current()._awakeBatchDepth; }

AwakeBatch::~AwakeBatch() {
  World& w = World::Current();
  // Nested batches only count; the outermost one does the waking.
  if (--w._awakeBatchDepth > 0) return;
  // Moved out first because an Awake may open a batch of its own, which fills and empties the
  // member list again.
  auto pending = std::move(w._pendingAwake);
  w._pendingAwake.clear();
  if (std::uncaught_exceptions() > 0) return;  // construction failed: half-built objects never wake
  for (auto& ref : pending) {
    Component* c = ref.get();
    // Checked again because a waiting component may have been destroyed, or its object
    // deactivated, since it was queued.
    if (c && !c->IsDestroyed() && c->gameObject()->activeInHierarchy()) w.ActivateComponent(c);
  }
}

namespace detail {
const std::vector<std::unique_ptr<GameObject>>& AllObjects() { return World::Current().objects(); }

// Slots can be null between a destroy and the next compaction, so callers must test each entry.
const std::vector<std::vector<Component*>>& ComponentsByKind() { return World::Current()._byKind; }

std::uint64_t KindsGeneration() { return g_kindsGeneration; }

void CollectOfKinds(const std::vector<std::uint32_t>& kinds, bool includeInactive, std::vector<Component*>& out) {
  World::Current().CollectOfKinds(kinds, includeInactive, out);
}
}  // namespace detail

// ---------------------------------------------------------------- SceneManager

namespace SceneManager {
void RegisterBuilder(SceneBuilder builder) { World::Current().sceneBuilders().push_back(std::move(builder)); }
void RegisterSceneName(const std::string& name) {
  auto& names = World::Current().knownScenes();
  // Declaring a name again keeps its first position in the list.
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}
void UnregisterSceneName(const std::string& name) { std::erase(World::Current().knownScenes(), name); }
bool IsKnown(const std::string& name) {
  auto& names = World::Current().knownScenes();
  return std::find(names.begin(), names.end(), name) != names.end();
}
std::vector<std::string> KnownScenes() { return World::Current().knownScenes(); }
// With no operation attached, the request skips the progress stages and loads at the end of this
// frame.
void LoadScene(const std::string& name, LoadSceneMode mode) { World::Current().RequestSceneLoad(name, mode, nullptr); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  // The caller and the queue share the operation: the caller reads progress from it, and a change
  // to allowSceneActivation is seen by ProcessSceneLoads.
  World::Current().RequestSceneLoad(name, mode, op);
  return op;
}
Scene* GetActiveScene() { return World::Current().activeScene(); }
std::vector<Scene*> GetLoadedScenes() { return World::Current().loadedScenes(); }
Event<std::string, std::string>& activeSceneChanged() { return World::Current().activeSceneChangedEvent(); }
Event<std::string>& sceneLoaded() { return World::Current().sceneLoadedEvent(); }
}  // namespace SceneManager

}  // namespace eng
