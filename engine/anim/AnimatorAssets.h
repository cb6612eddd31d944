// AnimatorAssets: hooks the animator into the resource module — controllers loaded by path, and the
// Animator component kind with its asset fields. Depends on engine/res.
#pragma once

namespace eng {

/// Registers (idempotently) the resource loader for AnimatorController (".json" controller files,
/// loaded with Resources::Load<AnimatorController>("Anim/Player")) and the component kind "Animator"
/// with the fields "controller" (a controller resource path; an unknown path is an asset error),
/// "speed" (float) and "updateMode" ("Normal" or "UnscaledTime"). Call once at start-up, before
/// prefabs or scenes with animators are built. Main thread only.
void RegisterAnimatorAssets();

}  // namespace eng
