// SceneLoading: the loading screen's loader. It loads its scene asynchronously with activation held
// back, shows the progress, and lets the new scene in once the load is ready. Depends on
// engine/core scenes, engine/ui, game/data and game/world (which levels exist).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tavro {

/// Component of the "Loading" and "LoadingLevel" scenes. Main thread only.
class SceneLoading : public eng::Component {
 public:
  std::string KindName() const override { return "SceneLoading"; }

  /// Decides the scene (a "Level..." name becomes the current level's scene) and starts loading.
  void Start() override;

  /// The scene to load. A name beginning with "Level" stands for the current level.
  std::string _scene;
  /// Hold the finished load for `_fakeTime` more seconds (real time) before activating it.
  bool _fakeLoading = true;
  float _fakeTime = 0.5f;

  /// Optional look: a horizontally filled bar and a percentage label that follow the progress.
  eng::Ref<eng::Image> progressFill;
  eng::Ref<eng::Text> progressLabel;

  /// The scene this loader loads after Start decided it (for tests and the dump).
  const std::string& target() const { return _target; }
  /// Shown progress, 0..1.
  float shownProgress() const { return _shown; }

  /// The scene a loader whose `_scene` is `scene` loads: "Level..." becomes the current level's
  /// scene; a level or scene that does not exist becomes the menu, with its level map open, so a
  /// loader never leads to an empty scene.
  static std::string ResolveTarget(const std::string& scene, int currentLevel);

 private:
  eng::Routine Loading();
  void ShowProgress(float progress);

  std::string _target;
  std::shared_ptr<eng::AsyncOperation> _operation;
  float _shown = 0.0f;
};

}  // namespace Tavro
