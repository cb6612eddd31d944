// Scene and SceneManager: named scenes built by registered builders, loaded at once or asynchronously.
// Depends on GameObject and Event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class GameObject;

/// A loaded scene: a named set of root objects. The World owns scenes. Main thread only.
class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }
  bool isLoaded() const { return _loaded; }
  /// Root objects in sibling order.
  const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  std::string _name;
  bool _loaded = false;
  std::vector<GameObject*> _roots;
};

/// Progress of an asynchronous scene load. Progress climbs to 0.9 over a few frames and holds there
/// while allowSceneActivation is false; the scene is built and activated in the frame after both.
struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string sceneName;
  /// Called once when the load completes (after the scene's Awake/OnEnable).
  std::function<void()> completed;
};

/// Builds the content of a scene by name into the (already active) new scene. Returns false when this
/// builder does not know the scene. May throw eng::AssetError for a malformed scene file.
using SceneBuilder = std::function<bool(const std::string& name)>;

enum class LoadSceneMode { Single, Additive };

/// Scene loading for the current World. Main thread only.
namespace SceneManager {
/// Adds a builder; builders are asked in registration order.
void RegisterBuilder(SceneBuilder builder);
/// Declares a scene name as loadable (for validating command lines and listing scenes).
void RegisterSceneName(const std::string& name);
/// Withdraws a declared scene name (a map removed while the program runs; tests of a build that
/// ships fewer scenes). Unknown names are ignored.
void UnregisterSceneName(const std::string& name);
/// True when the name was declared with RegisterSceneName.
bool IsKnown(const std::string& name);
/// Every declared scene name, in declaration order.
std::vector<std::string> KnownScenes();
/// Loads a scene at the end of this frame (Single unloads every scene but the kept-objects one).
void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
/// Starts an asynchronous load; see AsyncOperation.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
/// The active scene (new objects go there).
Scene* GetActiveScene();
/// Every loaded scene, the kept-objects scene included.
std::vector<Scene*> GetLoadedScenes();
/// Raised after the active scene changed: (previous name, new name).
Event<std::string, std::string>& activeSceneChanged();
/// Raised after a scene was loaded: (name).
Event<std::string>& sceneLoaded();
}  // namespace SceneManager

}  // namespace eng
