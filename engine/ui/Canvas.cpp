// Canvas, CanvasScaler and CanvasGroup: screen fitting, scale choice and subtree alpha/interaction rules.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

// Fits outermost canvases to the screen, chooses their scale and combines group settings up the
// parent chain. Enabling a canvas registers it with the UI system and lays it out at once, and
// that layout takes its scale from an enabled CanvasScaler on the same object. The three group
// queries share one upward walk and start from 1 or true, so an object with no groups above it is
// unaffected.
float Canvas::scaleFactor() const {
  auto* ui = UISystem::Current();
  Vec2 screen = ui ? ui->screenSize() : Vec2{1920.0f, 1080.0f};
  if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ComputeScale(screen);
  return 1.0f;
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::UpdateGeometry() {
  if (!isRootCanvas()) return;
  auto* ui = UISystem::Current();
  // Keep this fallback equal to the one in scaleFactor(), or the rect and its scale would be
  // worked out for different screens.
  Vec2 screen = ui ? ui->screenSize() : Vec2{1920.0f, 1080.0f};
  auto* rt = RectTransform::Of(gameObject());
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  rt->SetCanvasRootGeometry(screen, scaleFactor());
}

void Canvas::Awake() {
  if (!RectTransform::Of(gameObject())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto* ui = World::Current().GetOrAddSystem<UISystem>();
  ui->RegisterCanvas(this);
  UpdateGeometry();
}

void Canvas::OnDisable() {
  if (auto* ui = UISystem::Current()) ui->UnregisterCanvas(this);
}

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 1e-4f ? scaleFactor : 1e-4f;
  // A zero or negative ratio has no finite logarithm, so such sizes fall back to scale 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float match = Mathf::Clamp01(matchWidthOrHeight);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // Screen 3840x1080 against 1920x1080 gives logs 1 and 0; match 0.5 blends them to 0.5, so the
  // scale is about 1.414.
  return std::exp2(Mathf::LerpUnclamped(logW, logH, match));
}

namespace {
template <class Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (const auto& component : t->gameObject()->components()) {
      const CanvasGroup* g = detail::KindCast<CanvasGroup>(component.get());
      if (!g || !g->enabled()) continue;
      fn(*g);
      // Only flagged here, so other groups on this same object still count before the walk ends. A
      // disabled group was skipped above and cannot stop it.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
  float a = 1.0f;
  // Clamping each group first keeps an alpha of 2 from cancelling a parent's 0.5.
  ForEachGroup(go, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::GroupAllowsInteraction(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace eng
