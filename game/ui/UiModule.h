// UiModule: registration of the feedback and start-up components with the engine.
#pragma once

namespace Tavro {

/// Registers AudioWrapper, FlyResource, ResourceFlyManager, FloatingText and GameInit
/// with eng::ComponentRegistry (once per process).
void RegisterFeedbackKinds();

}  // namespace Tavro
