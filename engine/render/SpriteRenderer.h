// SpriteRenderer: draws one atlas frame at its object's transform, with flip, tint, order and material.
// Depends on core (Component, Transform), Material and MaterialLooks.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLooks.h"
#include "engine/render/SpriteAtlas.h"

namespace eng {

/// How a sprite fills its area.
enum class SpriteDrawMode {
  Simple,  ///< the frame at its own size (page pixels / pixels per unit) times the transform's scale
  Tiled,   ///< the frame repeated to fill `size` (world units), e.g. a parallax strip or a long platform
  Sliced,  ///< the frame's 9-slice stretched to `size` (world units), borders kept
};

/// Draws a sprite frame in the world. The object's world position is the frame's pivot; the world
/// rotation about the view axis turns it; a negative scale on x or z (the game's facing) or a
/// rotation that turns the object's right side away mirrors it. Main thread only.
class SpriteRenderer : public Component {
 public:
  std::string KindName() const override { return "SpriteRenderer"; }

  /// Frame reference "atlas/frame" (or a bare frame name found in any atlas). Empty: draws nothing.
  std::string sprite;
  /// Mirrors horizontally / vertically (on top of any mirroring by the transform).
  bool flipX = false;
  bool flipY = false;
  /// Tint and alpha (multiplied with the material's "_BaseColor").
  Color color = Color::White();
  /// Draw order among world renderers: lower first; equal orders fall back to z (farther first)
  /// and then to hierarchy order.
  int sortingOrder = 0;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// Area in world units for Tiled and Sliced modes (times the transform's scale).
  Vec2 size{1.0f, 1.0f};
  /// Additive blending (lights, glows).
  bool additive = false;
  /// Show the current frame of the nearest Animator on this object or above it (when its state has
  /// frames). Turn off for a second sprite under an animated object (e.g. a shell drawn over a body).
  bool followAnimator = true;
  /// A colour that fills the view from the sprite's bottom edge down to the bottom of the screen,
  /// across the sprite's width (unturned sprites only); alpha 0, the default, fills nothing. A
  /// background layer whose art ends above the bottom of the view uses its lowest colour here, so
  /// pits and level edges show that colour instead of whatever lies behind.
  Color fillBelow{0.0f, 0.0f, 0.0f, 0.0f};
  /// The material, possibly shared with other renderers; null means the default look.
  std::shared_ptr<Material> sharedMaterial;

  /// This renderer's own material: made on first use (a copy of `sharedMaterial` when set), so
  /// changing it leaves other renderers alone.
  Material& material();
  /// Colour after the material's "_BaseColor".
  Color FinalColor() const;
  /// Atlas that replaces the sprite's own (the material's texture swap), or empty.
  std::string TextureOverride() const { return sharedMaterial ? sharedMaterial->TextureOverride() : std::string{}; }
  /// The frame drawn now: the animator's current frame when followed and found, else `sprite`;
  /// a texture swap of the material applies to either. An animator frame is looked up as written
  /// ("atlas/frame"), then by its last part in this renderer's own atlas (so one controller drives
  /// every skin variant), then by its last part in any atlas.
  SpriteRef ShownFrame() const;
  /// The animator frame name followed now, or empty (none, not followed, or a state without frames).
  std::string AnimatorFrameName() const;
  /// The glow to draw over this sprite: that of the first enabled keyword (in name order) whose
  /// registered look has one, or null (no material, no such keyword).
  const GlowLook* Glow() const;

 private:
  bool _ownsMaterial = false;
};

}  // namespace eng
