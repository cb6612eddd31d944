// UiModule: registration of the feedback and start-up components with the engine.
#pragma once

namespace Tavro {

/// Registers AudioWrapper, MusicZone, FlyResource, ResourceFlyManager, FloatingText and GameInit
/// with eng::ComponentRegistry (once per process), and the "feedback" dump section (switches, effects
/// ready, start-up done) and the "audio" one (songs and sounds asked of the device) for the current World (call after
/// each World is made). Once per process it also registers the start hook (after the first scene's load) that stops the
/// start-up on a broken design-sheet file (GameInit::ThrowIfStartUpFailed).
void RegisterFeedbackKinds();

}  // namespace Tavro
