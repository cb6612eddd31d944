// RenderKinds: the rendering components in the component registry, so prefabs, scene files and
// Tiled object properties can set their fields. Depends on engine_res (ComponentRegistry).
#pragma once

namespace eng {

/// Registers SpriteRenderer, ParticleSystem, Camera and CameraRig with ComponentRegistry:
///
/// - `SpriteRenderer`: `sprite`, `flipX`, `flipY`, `color`, `sortingOrder`, `drawMode` ("Simple",
///   "Tiled", "Sliced"), `size`, `additive`, `followAnimator`, and the material's `_BaseColor`
///   (colour), `_BaseMap` / `_MainTex` (atlas name of a texture variant) and `keywords` (list of
///   keyword texts, e.g. ["GOD_LIKE"]); setting any material field gives the renderer its own
///   material.
/// - `ParticleSystem`: `definitionPath` (resource path "FX/Name"; alias `effect`; a path that names
///   no effect is an asset error), `playOnEnable`.
/// - `Camera`: `orthographicSize`, `backgroundColor`.
/// - `CameraRig`: `follow` (reference), `offset`, `damping`, `deadZone`, `lookAhead`, `lookAheadDamping`,
///   `riseThreshold`, `settleTime`, `useBounds`, `bounds`
///   (`[x, y, width, height]` or `{"x", "y", "width", "height"}`, world units), `priority`.
///
/// Safe to call more than once. Main thread, at start-up before assets load.
void RegisterRenderKinds();

}  // namespace eng
