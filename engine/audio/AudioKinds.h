// AudioKinds: the sound components in the component registry, so prefabs and scene files can set
// their fields. Depends on engine_res (ComponentRegistry).
#pragma once

namespace eng {

/// Registers AudioSource with ComponentRegistry: `clip` (resource path "Audio/<name>", alias
/// `clipPath`; loaded at once, a path with no sound file is logged with the folder searched and
/// leaves the source silent), `loop`, `playOnAwake`, `volume` (0..1, clamped), `mute`.
/// Safe to call more than once. Main thread, at start-up before assets load.
void RegisterAudioKinds();

}  // namespace eng
