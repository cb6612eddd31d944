// SpriteRenderer: material ownership and final colour.
#include "engine/render/SpriteRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace eng {

// Works out what a sprite shows: its frame, tint and glow. ShownFrame asks AnimatorFrameName for a
// name and resolves it with the material's texture swap, ending at the authored sprite when
// nothing else matches. The first material() call replaces sharedMaterial with a private copy, so
// FinalColor, Glow and the swap then read what the caller changed through the returned reference.
Material& SpriteRenderer::material() {
  if (!_ownsMaterial) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    _ownsMaterial = true;
  }
  return *sharedMaterial;
}

Color SpriteRenderer::FinalColor() const {
  if (!sharedMaterial || !sharedMaterial->HasColor(Material::kBaseColor)) return color;
  Color m = sharedMaterial->GetColor(Material::kBaseColor);
  // Channels multiply, so an alpha of 0.5 on both sides gives 0.25.
  return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

const GlowLook* SpriteRenderer::Glow() const {
  if (!sharedMaterial) return nullptr;
  for (const std::string& keyword : sharedMaterial->keywords()) {
    const KeywordLook* look = MaterialLooks::Find(keyword);
    if (look && look->glow) return &*look->glow;
  }
  return nullptr;
}

std::string SpriteRenderer::AnimatorFrameName() const {
  if (!followAnimator) return {};
  for (Transform* t = transform(); t; t = t->parent()) {
    Animator* a = t->gameObject()->GetComponent<Animator>();
    if (!a) continue;
    // The first layer that shows frames wins (extra layers usually only drive parameters).
    for (int layer = 0; layer < a->layerCount(); ++layer)
      if (a->CurrentFrame(layer) >= 0) return a->CurrentFrameName(layer);
    // The nearest Animator ends the search even when none of its layers shows a frame; one higher
    // up is not asked.
    return {};
  }
  return {};
}

SpriteRef SpriteRenderer::ShownFrame() const {
  const std::string swap = TextureOverride();
  const std::string frame = AnimatorFrameName();
  if (frame.empty()) return SpriteAtlases::Resolve(sprite, swap);
  const auto slash = frame.rfind('/');
  const std::string leaf = slash == std::string::npos ? frame : frame.substr(slash + 1);
  if (slash != std::string::npos)
    if (SpriteRef r = SpriteAtlases::Resolve(frame, swap)) return r;
  // Keeps this renderer's atlas and takes only the animator's leaf: sprite "skinB/idle" with frame
  // "skinA/run_1" tries "skinB/run_1".
  if (auto own = sprite.rfind('/'); own != std::string::npos)
    if (SpriteRef r = SpriteAtlases::Resolve(sprite.substr(0, own) + "/" + leaf, swap)) return r;
  if (SpriteRef r = SpriteAtlases::Resolve(leaf, swap)) return r;
  // A frame no atlas has: keep showing the authored sprite rather than nothing.
  return SpriteAtlases::Resolve(sprite, swap);
}

}  // namespace eng
