// UISystem: the engine module that keeps canvases fitted to the screen, dispatches pointer events to UI
// objects, performs scripted clicks and builds the UI draw list. Depends on engine/core and the widgets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIDrawList.h"

namespace eng {

class Canvas;
class Graphic;
class Selectable;

/// Outcome of a scripted click.
struct ClickResult {
  bool ok = false;
  /// Why it failed ("no active object at path 'Menu/Play'", "... is covered by 'Canvas/Popup'").
  std::string error;
};

/// The UI module of a World (get it with World::Current().GetOrAddSystem<UISystem>(); a Canvas adds it
/// when it wakes). It listens to eng::Input pointer events and sends the pointer interfaces' calls:
///
/// - Hit testing goes from the top down: canvases by descending sortingOrder, inside a canvas the
///   reverse drawing order (a later sibling, and a child over its parent, is hit first). Only active,
///   enabled Graphics with raycastTarget, inside every RectMask above them and under CanvasGroups that
///   block raycasts, are hit. The handler of an event is the nearest object at or above the hit that
///   has an enabled component implementing the interface.
/// - Down: press to the handler, which becomes the pressed object. Move: exit/enter as the hovered chain
///   changes (also while pressed: slide off / slide on), drag once the pointer moved `dragThreshold`
///   pixels with a drag handler above the press. Up: release to the pressed object, click when released
///   over it with no drag, end-drag; a lifted finger then leaves (exit). Each pointer id is separate.
/// - Events are handled during eng::Input dispatch at the start of the frame, so a press is seen by the
///   fixed steps and Updates of that same frame.
///
/// Main thread only. Handlers may activate, deactivate or destroy objects; later events of the same
/// gesture skip objects that became inactive.
class UISystem : public EngineSystem {
 public:
  UISystem();
  ~UISystem() override;

  /// Size of the UI screen in pixels: the space of pointer positions. Defaults to the design
  /// resolution (1920 x 1080); the front end may keep that (mapping its window into it) or set the
  /// window size.
  Vec2 screenSize() const { return _screenSize; }
  void SetScreenSize(Vec2 pixels);
  /// Reference size of "design pixels" for Tap (1920 x 1080).
  Vec2 designResolution() const { return _designResolution; }
  void SetDesignResolution(Vec2 size) { _designResolution = size; }
  /// Pixels a pressed pointer must move before a drag starts.
  float dragThreshold = 10.0f;

  /// Handles one input event now (the Input listener calls it; tests may call it directly).
  void HandleEvent(const InputEvent& event);
  /// A full click (down and up) at a point in design pixels (top-left origin), as a finger `pointerId`.
  void Tap(Vec2 designPixels, int pointerId = 0);
  /// A full click on the object at a hierarchy path ("Canvas/Menu/Play"): down and up at the centre
  /// of its rect, through normal hit testing. Fails (and logs a warning) when the object is missing or
  /// inactive, has no rect, or something else is on top at that point.
  ClickResult Click(const std::string& path);

  /// The topmost raycast target at a screen point (top-left origin), or nullptr.
  GameObject* Raycast(Vec2 screenPoint) const;
  /// Every raycast target at a point, topmost first.
  std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
  /// The state of a pointer that is down or hovering, or nullptr.
  const PointerEventData* GetPointer(int pointerId) const;

  /// Root canvases in drawing order (ascending sortingOrder, then creation).
  std::vector<Canvas*> Canvases() const;
  /// Fits every root canvas to the screen.
  void UpdateCanvases();
  /// What the canvases draw this frame, in drawing order (back to front).
  std::vector<UIDrawItem> BuildDrawList();
  /// Converts a screen point (top-left origin, y down) to the UI world (lower-left origin, y up) and back.
  Vec2 ScreenToWorld(Vec2 screen) const { return {screen.x, _screenSize.y - screen.y}; }
  Vec2 WorldToScreen(Vec2 world) const { return {world.x, _screenSize.y - world.y}; }

  /// The UI system of the current World, or nullptr.
  static UISystem* Current();

  void OnFrameStart() override;
  void OnAfterLateUpdate() override;
  void OnObjectDestroyed(GameObject* object) override;
  int Order() const override { return 100; }

  // Registration by the components themselves.
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  void RegisterSelectable(Selectable* s);
  void UnregisterSelectable(Selectable* s);

 private:
  struct Pointer {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;  // the entered chain, hit first
    Ref<GameObject> press;
    Ref<GameObject> drag;
    Ref<GameObject> clickTarget;
    bool down = false;
  };
  void PointerDown(int id, Vec2 pos);
  void PointerMove(int id, Vec2 pos);
  void PointerUp(int id, Vec2 pos);
  void UpdateHover(Pointer& p, GameObject* hit);
  void Sync(Pointer& p);
  Pointer& GetOrCreatePointer(int id, Vec2 pos);

  Vec2 _screenSize{1920.0f, 1080.0f};
  Vec2 _designResolution{1920.0f, 1080.0f};
  int _listenerId = -1;
  std::map<int, Pointer> _pointers;
  std::vector<Ref<Canvas>> _canvases;
  std::vector<Ref<Selectable>> _selectables;
  std::uint64_t _nextCanvasOrder = 0;
};

}  // namespace eng
