// UIModelView and DragRotateModelView: the player model shown inside a UI view (the menu's carousel,
// the skin screen), made from a model template, faded as one image, and turned with a finger.
// Depends on UIPlayer, engine/ui and engine/tween.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/menus/UIPlayer.h"

namespace Tavro {

/// The view: makes its model instance from `modelTemplate` before its first frame (so the instance
/// exists from the frame after the view appears), and shows everything it draws with one colour.
/// Main thread only.
class UIModelView : public eng::Component {
 public:
  std::string KindName() const override { return "UIModelView"; }
  void Start() override;

  /// The model template (an inactive child carrying a UIPlayer).
  eng::Ref<eng::GameObject> modelTemplate;
  /// The group the view's image alpha is applied to (the view's own when unset).
  eng::Ref<eng::CanvasGroup> group;

  /// Whether the model instance has been made.
  bool HasInstance() const { return static_cast<bool>(_instance); }
  /// The model instance's player (null before the instance exists).
  UIPlayer* instance() const { return _instance.get(); }
  /// The view image's alpha (its colour is white).
  float alpha() const;
  void SetAlpha(float alpha);

 private:
  eng::Ref<UIPlayer> _instance;
};

/// Turns the view's model with a finger and brings it back a second after release. Main thread only.
class DragRotateModelView : public eng::Component,
                            public eng::IPointerDownHandler,
                            public eng::IPointerUpHandler,
                            public eng::IBeginDragHandler,
                            public eng::IDragHandler {
 public:
  std::string KindName() const override { return "DragRotateModelView"; }
  void Awake() override;
  void OnDestroy() override;

  /// The model's rotation (Euler degrees) at creation and after each return.
  eng::Vec3 initRotation{0, 0, 0};
  /// The last drag step, degrees (the pointer's horizontal move / 3, within ±20).
  float rotationVelocity = 0.0f;

  /// Runs SetSkin(skinId, false).
  void ChangeSkin(int skinId);
  /// The view faded to 0.9, the skin applied once the instance exists, then faded in over 0.75 s.
  eng::Routine SetSkin(int skinId, bool hideStand);

  void OnPointerDown(const eng::PointerEventData& data) override;
  void OnPointerUp(const eng::PointerEventData& data) override;
  void OnBeginDrag(const eng::PointerEventData& data) override;
  void OnDrag(const eng::PointerEventData& data) override;

  UIModelView* view() const { return _view.get(); }

 private:
  eng::Transform* Target() const;
  eng::Ref<UIModelView> _view;
};

/// The skin-setting steps both views share: `view`'s alpha to `startAlpha`, wait for the instance,
/// SetData(skinId, hideStand) on it, wait a frame, fade to 1 over `fadeSeconds` (late update).
eng::Routine ApplySkinToView(eng::Ref<UIModelView> view, int skinId, bool hideStand, float startAlpha,
                             float fadeSeconds);

}  // namespace Tavro
