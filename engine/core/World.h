// World: one running game — objects, scenes, clocks, routines and the engine systems — and its frame.
// Depends on every other core header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace eng {

/// A module of the engine that takes part in the frame (physics, tweens, animators, UI, rendering).
/// Hooks run on the main thread in the frame order described on World::Tick. A system must not
/// destroy the World from a hook.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Input events were delivered (start of frame).
  virtual void OnFrameStart() {}
  /// The physics step and its callbacks (once per fixed step, after every FixedUpdate).
  virtual void OnFixedStep() {}
  /// After Update and the frame's routines: tweens and animators.
  virtual void OnAfterUpdate() {}
  /// After LateUpdate: late tweens, camera.
  virtual void OnAfterLateUpdate() {}
  /// Build draw lists.
  virtual void OnRender() {}
  /// An object is about to be freed (its components' OnDestroy already ran).
  virtual void OnObjectDestroyed(GameObject* /*object*/) {}
  /// Order among systems within a hook (lower first).
  virtual int Order() const { return 0; }
};

/// Timing configuration of a World.
struct WorldSettings {
  /// Headless runs advance by a fixed frame time; 0 means "use the real delta passed to Tick".
  double fixedFrameTime = 0.0;
};

/// One running game. Constructing a World makes it the current one (the engine's static helpers act on
/// it); destroying it destroys every object (OnDisable/OnDestroy) and restores the previous World.
/// Main thread only.
class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The current World; aborts with a message when there is none.
  static World& Current();
  /// The current World or nullptr.
  static World* TryCurrent();

  /// Runs one frame. Order: input events; fixed steps (each: pending Start, every FixedUpdate, systems'
  /// OnFixedStep, routines waiting for the step) as the scaled time budget allows; pending Start; every
  /// Update; routines waiting for a frame, seconds or a condition; systems' OnAfterUpdate; every
  /// LateUpdate; systems' OnAfterLateUpdate and OnRender; delayed destroys that fell due; end-of-frame
  /// destruction; scene loads. `realDeltaSeconds` is ignored when a fixed frame time is set.
  void Tick(double realDeltaSeconds = 0.0);

  /// Moves the clocks by `seconds` without running frames (the application was suspended):
  /// real and calendar time advance, game time does not.
  void AdvanceSuspendedTime(double seconds);

  /// Notifies every component of pause/focus/quit.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  /// Destroys every object now, with the normal OnDisable/OnDestroy callbacks (the end of a quit:
  /// components save what they hold before the program commits the stored settings).
  void DestroyAllObjects();

  /// Adds a system of kind S (constructed from args) or returns the existing one.
  template <class S, class... Args>
  S* GetOrAddSystem(Args&&... args) {
    if (S* existing = GetSystem<S>()) return existing;
    auto sys = std::make_unique<S>(std::forward<Args>(args)...);
    S* raw = sys.get();
    AddSystem(SystemSlot<S>(), std::move(sys));
    return raw;
  }
  /// The system of kind S or nullptr (an index, no hashing: physics and UI ask for theirs often).
  template <class S>
  S* GetSystem() const {
    const std::size_t slot = SystemSlot<S>();
    return slot < _systemsBySlot.size() ? static_cast<S*>(_systemsBySlot[slot]) : nullptr;
  }

  /// Every live object in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

  // ---- clocks (read through eng::Time) ----
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0, realTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    std::uint64_t frameCount = 0, fixedStepCount = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
  };
  Clock& clock() { return _clock; }
  const WorldSettings& settings() const { return _settings; }

  // ---- scenes ----
  /// The scene new objects go to (null before the first load).
  Scene* activeScene() const { return _activeScene; }
  /// The scene of the objects kept across loads (DontDestroyOnLoad), or null when none was kept.
  Scene* keptScene() const { return _keptScene.get(); }
  /// Every loaded scene in load order, the kept-objects scene last when there is one.
  std::vector<Scene*> loadedScenes() const;
  /// Builds a scene now (used by the first load at start-up and by tests); returns false if unknown.
  bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

 private:
  // Engine internals: objects, components, routines and SceneManager reach the World through these.
  friend class GameObject;
  friend class Component;
  friend class AwakeBatch;
  friend struct RoutineParking;
  friend void Destroy(Object* object, float delaySeconds);
  friend void DontDestroyOnLoad(GameObject* object);
  friend void SceneManager::RegisterBuilder(SceneBuilder builder);
  friend void SceneManager::RegisterSceneName(const std::string& name);
  friend void SceneManager::UnregisterSceneName(const std::string& name);
  friend bool SceneManager::IsKnown(const std::string& name);
  friend std::vector<std::string> SceneManager::KnownScenes();
  friend void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode);
  friend std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode);
  friend Event<std::string, std::string>& SceneManager::activeSceneChanged();
  friend Event<std::string>& SceneManager::sceneLoaded();

  GameObject* CreateObject(std::string name, Transform* parent);
  void RegisterComponent(Component* c);
  void ActivateComponent(Component* c);    // Awake (first time) + OnEnable, respecting AwakeBatch
  void DeactivateComponent(Component* c);  // OnDisable + stop routines
  void RequestDestroy(Object* o, float delay);
  void KeepAcrossLoads(GameObject* go);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutines(Component* owner);
  void Park(Routine::Handle h, WaitKind kind, double target, std::function<bool()> condition);
  void RequestSceneLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
  std::vector<SceneBuilder>& sceneBuilders() { return _builders; }
  std::vector<std::string>& knownScenes() { return _knownScenes; }
  Event<std::string, std::string>& activeSceneChangedEvent() { return _activeSceneChanged; }
  Event<std::string>& sceneLoadedEvent() { return _sceneLoaded; }

  /// A dense number per system class, the same in every World of the process.
  static std::size_t NextSystemSlot();
  template <class S>
  static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }
  void AddSystem(std::size_t slot, std::unique_ptr<EngineSystem> sys);
  void RunPendingStarts();
  void RunFixedStep();
  void ResumeRoutines(bool fixedPhase);
  void ProcessDestroys();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void ProcessSceneLoads();
  void UnloadScene(Scene* scene);
  template <class Fn>
  void ForEachActiveComponent(Fn&& fn);
  /// Like ForEachActiveComponent, over the components whose class overrides `hook`.
  template <class Fn>
  void ForEachTicking(std::uint8_t hook, Fn&& fn);
  void ForgetComponent(Component* c);
  void CollectOfKinds(const std::vector<std::uint32_t>& kinds, bool includeInactive,
                      std::vector<Component*>& out) const;
  void CompactComponentLists();
  friend void detail::CollectOfKinds(const std::vector<std::uint32_t>& kinds, bool includeInactive,
                                     std::vector<Component*>& out);
  friend const std::vector<std::vector<Component*>>& detail::ComponentsByKind();

  WorldSettings _settings;
  Clock _clock;
  World* _previous = nullptr;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Component*> _components;  // creation order; null where removed
  // Subsets of _components in the same order, null where removed: per kind (lookups by type), and the
  // components with frame hooks (the per-frame passes).
  std::vector<std::vector<Component*>> _byKind;
  std::vector<std::size_t> _liveOfKind;  // live components per kind
  std::vector<Component*> _ticking;
  std::vector<Ref<Component>> _pendingStart;
  struct DelayedDestroy {
    Ref<Object> target;
    double when;
  };
  std::vector<DelayedDestroy> _delayedDestroys;
  std::vector<Ref<Object>> _destroyQueue;
  std::vector<std::shared_ptr<RoutineTask>> _routines;
  std::vector<std::unique_ptr<EngineSystem>> _systems;
  std::vector<EngineSystem*> _systemsBySlot;  // by SystemSlot, null where absent
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _keptScene;
  Scene* _activeScene = nullptr;
  struct SceneRequest {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<SceneRequest> _sceneRequests;
  std::vector<SceneBuilder> _builders;
  std::vector<std::string> _knownScenes;
  Event<std::string, std::string> _activeSceneChanged;
  Event<std::string> _sceneLoaded;
  bool _destroying = false;
  int _awakeBatchDepth = 0;                   // open AwakeBatch scopes
  std::vector<Ref<Component>> _pendingAwake;  // activations deferred by the open batch
};

/// While alive, Awake/OnEnable of newly created or activated components are deferred; when the
/// outermost batch closes they run in creation order. Prefab and scene construction use it so that
/// fields are set before Awake and every Awake runs before any Start.
class AwakeBatch {
 public:
  AwakeBatch();
  ~AwakeBatch();
  AwakeBatch(const AwakeBatch&) = delete;
  AwakeBatch& operator=(const AwakeBatch&) = delete;
};

}  // namespace eng
