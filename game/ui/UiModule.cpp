// Registration of the feedback and start-up components.
#include "game/ui/UiModule.h"

#include "engine/core/Application.h"
#include "engine/core/Diagnostics.h"
#include "engine/res/ComponentRegistry.h"
#include "game/ui/GameInit.h"
#include "game/ui/feedback/AudioHandler.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/EffectSpawner.h"
#include "game/ui/feedback/FloatingText.h"
#include "game/ui/feedback/FlyResource.h"
#include "game/ui/feedback/MusicZone.h"
#include "game/ui/feedback/ResourceFlyManager.h"

namespace Tavro {

// Connects the feedback and start-up components to the engine, in two parts. The dump sections are
// registered on each call, since they belong to the current World. The start hook and the
// component kinds come after a check that ends repeat calls. The order of the two parts therefore
// matters.
void RegisterFeedbackKinds() {
  using eng::ComponentRegistry;
  // The values are read when the section's function runs, not at registration, so later switch
  // changes show up in it.
  eng::Diagnostics::RegisterSection("feedback", [] {
    return nlohmann::json{{"music", AudioHandler::IsMusicEnabled()},
                          {"sfx", AudioHandler::IsSFXEnabled()},
                          {"vibration", VibrationHandler::IsVibrationEnabled()},
                          {"effectsReady", EffectSpawner::ReadyCount()},
                          {"startedUp", GameInit::SheetsLoaded()},
                          {"targetFrameRate", eng::Application::targetFrameRate()}};
  });
  eng::Diagnostics::RegisterSection("audio", [] { return AudioWrapper::Report(); });
  // GameInit is the first kind registered below, so finding it means an earlier call already got
  // past this point. Once-only registrations belong under this line, per-World ones above it.
  if (ComponentRegistry::Find("GameInit")) return;
  // A broken design-sheet file stops the program after the first scene's load, with its message.
  eng::Application::RegisterStartHook(eng::StartStage::AfterSceneLoad, [] { GameInit::ThrowIfStartUpFailed(); });
  ComponentRegistry::Register<GameInit>("GameInit")
      .Field("_set", &GameInit::_set)
      .Field("targetFrameRate", &GameInit::targetFrameRate);
  // Both source fields may stay unset; AudioWrapper::Awake then creates the sources.
  ComponentRegistry::Register<AudioWrapper>("AudioWrapper")
      .Field("musicClip", &AudioWrapper::musicClip)
      .Field("_musicSource", &AudioWrapper::_musicSource)
      .Field("_audioSource", &AudioWrapper::_audioSource);
  ComponentRegistry::Register<MusicZone>("MusicZone").Field("musicClip", &MusicZone::musicClip);
  ComponentRegistry::Register<FlyResource>("FlyResource")
      .Field("image", &FlyResource::image)
      .Field("targetEndScale", &FlyResource::targetEndScale)
      .Field("targetOriginalScale", &FlyResource::targetOriginalScale)
      .Field("scaleTime", &FlyResource::scaleTime);
  // Pairs are authored as two lists of the same length: the icon templates and their counters.
  ComponentRegistry::Register<ResourceFlyManager>("ResourceFlyManager")
      .Field("maxSpawnTime", &ResourceFlyManager::maxSpawnTime)
      .Property<std::vector<eng::Ref<FlyResource>>>(
          "PairsFlyResource",
          [](const ResourceFlyManager& m) {
            // Copies one half of each pair in index order and keeps empty references too, so entry
            // i here still matches entry i of PairsTarget.
            std::vector<eng::Ref<FlyResource>> out;
            for (const auto& p : m.Pairs) out.push_back(p.FlyResource);
            return out;
          },
          [](ResourceFlyManager& m, std::vector<eng::Ref<FlyResource>> icons) {
            // Only ever grows the list, because the targets may have been set first and must
            // survive. With 3 targets present and 2 icons given, the size stays 3 and the third
            // pair's icon is left alone.
            if (m.Pairs.size() < icons.size()) m.Pairs.resize(icons.size());
            for (std::size_t i = 0; i < icons.size(); ++i) m.Pairs[i].FlyResource = icons[i];
          })
      .Property<std::vector<eng::Ref<eng::Image>>>(
          "PairsTarget",
          [](const ResourceFlyManager& m) {
            std::vector<eng::Ref<eng::Image>> out;
            for (const auto& p : m.Pairs) out.push_back(p.Target);
            return out;
          },
          [](ResourceFlyManager& m, std::vector<eng::Ref<eng::Image>> targets) {
            // Mirrors the icon setter, so the two properties can be applied in either order: 2
            // icons followed by 3 targets give three pairs, the last with its icon still at the
            // default.
            if (m.Pairs.size() < targets.size()) m.Pairs.resize(targets.size());
            for (std::size_t i = 0; i < targets.size(); ++i) m.Pairs[i].Target = targets[i];
          });
  ComponentRegistry::Register<FloatingText>("FloatingText")
      .Field("cam", &FloatingText::cam)
      .Field("textTemplate", &FloatingText::textTemplate);
}

}  // namespace Tavro
