// AnimatorAssets: the controller loader and the Animator's registered fields.
#include "engine/anim/AnimatorAssets.h"

#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/res/AssetError.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/Resources.h"

namespace eng {

// Connects the animator to the resource and component registries. The loader reads a whole
// controller file into memory, has AnimatorController::Parse check it and stamps the result with
// its resource path. The "controller" property uses that path in both directions: reading it
// yields the path, writing it loads the controller and hands it to the animator.
void RegisterAnimatorAssets() {
  Resources::RegisterLoader<AnimatorController>(
      {".json"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<AnimatorController> {
        // Binary mode passes the bytes to the parser as they are, without newline translation on
        // Windows.
        std::ifstream in(file, std::ios::binary);
        if (!in) throw AssetError(file, "", "", "cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        auto controller = AnimatorController::Parse(text.str(), file);
        // Remember the resource path so that copies of an animator (prefab clones) load the same one.
        auto mutableController = std::const_pointer_cast<AnimatorController>(controller);
        // The reader creates the controller as a non-const object, so writing through the cast
        // pointer is well defined. It happens before the pointer is returned to the resource
        // module.
        mutableController->SetResourcePath(path);
        return mutableController;
      });
  ComponentRegistry::RegisterEnum<AnimatorUpdateMode>(
      {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
  ComponentRegistry::Register<Animator>("Animator")
      .Property<std::string>(
          "controller",
          [](const Animator& a) {
            const auto& c = a.runtimeAnimatorController();
            return c ? c->resourcePath() : std::string();
          },
          [](Animator& a, std::string path) {
            // An empty path is what the getter gives for an animator without a controller, so
            // writing it back clears the controller instead of attempting a load.
            if (path.empty()) {
              a.SetRuntimeAnimatorController(nullptr);
              return;
            }
            // Loading comes before the swap, so a path that fails throws while the animator still
            // has its previous controller.
            auto controller = Resources::LoadOrThrow<AnimatorController>(path);
            if (!controller) throw FieldValueError("no animator controller found at resource path '" + path + "'");
            a.SetRuntimeAnimatorController(std::move(controller));
          })
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode);
}

}  // namespace eng
