// UiModule: registration of the feedback and start-up components with the engine.
#pragma once

namespace Tavro {

/// Registers AudioWrapper, FlyResource, ResourceFlyManager, FloatingText and GameInit
/// with eng::ComponentRegistry (once per process), and the "feedback" dump section (switches, effects
/// ready, start-up done) for the current World (call after each World is made).
void RegisterFeedbackKinds();

}  // namespace Tavro
