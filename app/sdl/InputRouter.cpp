// InputRouter: pointer mapping, gated button presses, reference-counted holds.
#include "app/sdl/InputRouter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Tavro::Desktop {
namespace {

// Handle sorts device events into two paths: keys, pad buttons and the stick go through Press and
// Release, the mouse and fingers through Pointer, and both post to eng::Input. Press records in
// _heldBy which button a source holds and counts holders in _holdCount, so the first holder posts
// ButtonDown and the last one to let go posts ButtonUp. Pointer keeps _pointersDown so that moves
// and releases follow only an accepted press. ReleaseAll empties this state and posts the matching
// releases.
constexpr int kMousePointer = 0;
// Compared with the axis value after division by 32767: a raw 16384 counts as pushed, 16383 as
// centred.
constexpr float kStickThreshold = 0.5f;

// An inactive object ends the search of its whole subtree, so a button under a hidden panel counts
// as hidden.
eng::GameObject* FindActive(eng::GameObject* go, const std::string& a, const std::string& b) {
  if (!go->activeSelf()) return nullptr;
  if (go->name == a || go->name == b) return go;
  for (eng::Transform* c : go->transform()->children())
    if (auto* f = FindActive(c->gameObject(), a, b)) return f;
  return nullptr;
}

void Post(eng::InputEvent::Kind kind, const std::string& name) {
  eng::InputEvent e;
  e.kind = kind;
  e.name = name;
  eng::Input::Post(std::move(e));
}

}  // namespace

std::optional<std::string> FindShownButtonByName(const std::string& button) {
  eng::World* w = eng::World::TryCurrent();
  if (!w) return std::nullopt;
  for (eng::Scene* s : w->loadedScenes())
    for (eng::GameObject* root : s->GetRootGameObjects())
      if (eng::GameObject* go = FindActive(root, button, button + "Button")) return go->Path();
  return std::nullopt;
}

// An empty resolver is replaced here, so Press can call _resolver without checking it.
InputRouter::InputRouter(InputBindings bindings, ButtonResolver resolver)
    : _bindings(std::move(bindings)),
      _resolver(resolver ? std::move(resolver) : ButtonResolver(FindShownButtonByName)) {}

// Counts that fell to zero stay in _holdCount, hence the test for n > 0.
std::set<std::string> InputRouter::heldButtons() const {
  std::set<std::string> out;
  for (const auto& [b, n] : _holdCount)
    if (n > 0) out.insert(b);
  return out;
}

// A source enters _heldBy only once its button is found, so a press on a hidden button leaves no
// trace and a later key repeat can still succeed.
void InputRouter::Press(const std::string& source, BindAction action) {
  if (_heldBy.count(source)) return;  // key repeat
  std::string button;
  switch (action) {
    // Back and Pause are momentary: they never enter _heldBy, so each key repeat posts again and
    // their release does nothing.
    case BindAction::Back:
      Post(eng::InputEvent::Kind::Key, "Escape");
      return;
    case BindAction::Pause:
      if (auto path = _resolver("Pause")) Post(eng::InputEvent::Kind::Click, *path);
      return;
    case BindAction::ShootOrPunch:
      // The hand's punch button is shown only while it is equipped, so it wins when present.
      if (_resolver("Punch"))
        button = "Punch";
      else if (_resolver("Shoot"))
        button = "Shoot";
      else
        return;
      break;
    default:
      button = ActionName(action);
      if (!_resolver(button)) return;
  }
  _heldBy[source] = button;
  // With two keys on one button, the first press takes the count from 0 to 1 and posts ButtonDown;
  // the second makes it 2 and posts nothing.
  if (_holdCount[button]++ == 0) Post(eng::InputEvent::Kind::ButtonDown, button);
}

void InputRouter::Release(const std::string& source) {
  auto it = _heldBy.find(source);
  if (it == _heldBy.end()) return;
  // A press that reached a button is always released, even if the button was hidden meanwhile.
  std::string button = it->second;
  // ReleaseAll passes the key of this very entry as source, so source must not be read after the
  // erase.
  _heldBy.erase(it);
  if (--_holdCount[button] == 0) Post(eng::InputEvent::Kind::ButtonUp, button);
}

void InputRouter::ReleaseAll() {
  while (!_heldBy.empty()) Release(_heldBy.begin()->first);
  for (int id : std::set<int>(_pointersDown)) {
    eng::InputEvent e;
    e.kind = eng::InputEvent::Kind::PointerUp;
    e.pointerId = id;
    e.position = {-1, -1};
    eng::Input::Post(e);
  }
  _pointersDown.clear();
  // A finger still on the screen is forgotten: its moves and its lift are ignored until it touches
  // down again.
  _fingers.clear();
  _stickDir = 0;
}

// Positions go from window to design pixels through _box, then into pointer space; the bar check
// needs the design pixels, before that last scaling.
void InputRouter::Pointer(SDL_EventType type, int pointerId, float wx, float wy) {
  eng::InputEvent e;
  e.pointerId = pointerId;
  float dx = 0, dy = 0;
  _box.ToDesign(wx, wy, dx, dy);
  e.position = {dx * _pointerScaleX, dy * _pointerScaleY};
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) {
    // A press in a bar is outside the game.
    if (!_box.InsideDesign(dx, dy, eng::Camera::kDesignWidth, eng::Camera::kDesignHeight)) return;
    e.kind = eng::InputEvent::Kind::PointerDown;
    _pointersDown.insert(pointerId);
  } else if (type == SDL_MOUSEBUTTONUP || type == SDL_FINGERUP) {
    if (!_pointersDown.erase(pointerId)) return;
    e.kind = eng::InputEvent::Kind::PointerUp;
  } else {
    // Moves matter only while pressed (slide on and off, drag).
    if (!_pointersDown.count(pointerId)) return;
    e.kind = eng::InputEvent::Kind::PointerMove;
  }
  eng::Input::Post(e);
}

void InputRouter::Stick(float x) {
  int dir = x <= -kStickThreshold ? -1 : (x >= kStickThreshold ? 1 : 0);
  if (dir == _stickDir) return;
  // Both directions share one source, so without this release Press would take a swing from left
  // to right for a key repeat.
  if (_stickDir != 0) Release("stick");
  _stickDir = dir;
  if (dir != 0) Press("stick", dir < 0 ? BindAction::MoveLeft : BindAction::MoveRight);
  if (dir != 0 && !_heldBy.count("stick")) _stickDir = 0;  // the button was hidden: try again later
}

// True means the event was recognised, not that anything was posted: a bound key whose button is
// hidden also returns true.
bool InputRouter::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::string name = SDL_GetKeyName(e.key.keysym.sym);
      auto it = _bindings.keys.find(name);
      if (it == _bindings.keys.end()) return false;
      if (e.type == SDL_KEYDOWN)
        Press("key:" + name, it->second);
      else
        Release("key:" + name);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (!n) return false;
      auto it = _bindings.pad.find(n);
      if (it == _bindings.pad.end()) return false;
      // The device id keeps the same button on two pads apart, so each counts as its own holder.
      std::string source = "pad" + std::to_string(e.cbutton.which) + ":" + n;
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        Press(source, it->second);
      else
        Release(source);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(static_cast<float>(e.caxis.value) / 32767.0f);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as synthetic mouse events; the finger events handle them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Pointer(static_cast<SDL_EventType>(e.type), kMousePointer, static_cast<float>(e.button.x),
              static_cast<float>(e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      Pointer(SDL_MOUSEMOTION, kMousePointer, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      auto it = _fingers.find(e.tfinger.fingerId);
      int id;
      if (it != _fingers.end()) {
        id = it->second;
      } else {
        if (e.type != SDL_FINGERDOWN) return true;
        // Fingers get the smallest free pointer id from 1 (0 is the mouse).
        id = 1;
        // With ids 1 and 3 taken, 1 is found used, 2 is free, and the break leaves before the
        // increment, so id stays 2.
        for (bool used = true; used; ++id) {
          used = false;
          for (auto& [f, p] : _fingers) used = used || p == id;
          if (!used) break;
        }
        _fingers[e.tfinger.fingerId] = id;
      }
      // SDL gives finger positions as fractions of the window, so they are scaled to window pixels
      // first.
      Pointer(static_cast<SDL_EventType>(e.type), id, e.tfinger.x * static_cast<float>(_windowW),
              e.tfinger.y * static_cast<float>(_windowH));
      // Freed only after Pointer has run, so the lift carries the same id as the touch.
      if (e.type == SDL_FINGERUP) _fingers.erase(e.tfinger.fingerId);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace Tavro::Desktop
