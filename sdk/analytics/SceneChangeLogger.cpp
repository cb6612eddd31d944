// SceneChangeLogger: scene changes as flow steps.
#include "sdk/analytics/SceneChangeLogger.h"

#include "engine/core/Scene.h"
#include "sdk/analytics/ZorvinLogs.h"

namespace Zorvin {

// Reports active-scene changes by comparing display names, with the last one kept in oldSceneName;
// Init() must run first to set it and subscribe.
std::string SceneChangeLogger::DisplayName(const std::string& sceneName) {
  return sceneName.rfind("Level", 0) == 0 ? std::string("PlayLevel") : sceneName;
}

void SceneChangeLogger::Init() {
  if (initalized) return;
  initalized = true;
  eng::Scene* active = eng::SceneManager::GetActiveScene();
  oldSceneName = DisplayName(active ? active->name() : std::string());
  eng::SceneManager::activeSceneChanged().Add([](std::string /*previous*/, std::string next) { OnSceneChanged(next); });
}

void SceneChangeLogger::OnSceneChanged(const std::string& sceneName) {
  const std::string name = DisplayName(sceneName);
  // Going from "Level1" to "Level2" reports nothing, since both show as "PlayLevel".
  if (name == oldSceneName) return;
  auto flow = std::make_shared<ZFlowLog>(name, std::nullopt);
  flow->Send();
  Json params = Json::object();
  // The event copies its values from the flow message, so both describe the same step.
  params["from"] = flow->aFrom;
  params["to"] = flow->aTo;
  params["time"] = flow->aTime;
  params["sessionUid"] = flow->sessionUid;
  std::make_shared<ZEventLog>("Scene change", params, std::nullopt)->Send();
  oldSceneName = name;
}

}  // namespace Zorvin
