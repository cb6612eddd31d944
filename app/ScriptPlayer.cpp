// Delivery of scripted input to the engine.
#include "app/ScriptPlayer.h"

#include <fmt/format.h>

#include "engine/core/Core.h"
#include "engine/ui/UISystem.h"

namespace tavro::app {
namespace {
// The program's own report about a script line: shown even when the game switched its log off.
void WarnAboutLine(const std::string& source, const ScriptEvent& ev, const std::string& problem) {
  eng::Debug::WriteAlways(eng::LogLevel::Warning, source + ":" + std::to_string(ev.line) + ": " + problem);
}
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, double frameTime)
    : _events(std::move(events)), _frameTime(frameTime) {}

// Reads only the last element, so it relies on the events being in time order. DeliverDue relies
// on the same order, because it stops at the first event that is not yet due.
double ScriptPlayer::LastEventTime() const { return _events.empty() ? 0.0 : _events.back().TimeSeconds(_frameTime); }

bool ScriptPlayer::DeliverDue(eng::World& world, long long nextFrame, double& scriptTime) {
  while (_next < _events.size()) {
    const ScriptEvent& ev = _events[_next];
    // While paused, the next event is due whatever its time. Otherwise an event without a frame
    // must have seconds set, since it is dereferenced here. The 1e-9 absorbs rounding: a clock
    // summed from many frame times can end just under 2.0, and an event at 2.0 would then slip by
    // a frame.
    const bool due = _paused || (ev.frame ? *ev.frame <= nextFrame : *ev.seconds <= scriptTime + 1e-9);
    if (!due) break;
    if (_paused) {
      // No frames run while paused: the clocks jump to the next event.
      const double t = ev.TimeSeconds(_frameTime);
      // The clocks only move forward. With scriptTime at 3 and a resume at 5, the World is
      // advanced by 2 and scriptTime becomes 5, while an event at or before 3 changes neither.
      if (t > scriptTime) {
        world.AdvanceSuspendedTime(t - scriptTime);
        scriptTime = t;
      }
    }
    // Step past the event before delivering it, so that a quit, which returns at once, also counts
    // as played and is not delivered again.
    ++_next;
    if (!Deliver(world, ev)) return false;
  }
  return true;
}

bool ScriptPlayer::Deliver(eng::World& world, const ScriptEvent& ev) {
  using V = ScriptEvent::Verb;
  switch (ev.verb) {
    case V::Press:
      eng::Input::Post({eng::InputEvent::Kind::ButtonDown, ev.name, {}, 0});
      break;
    case V::Release:
      eng::Input::Post({eng::InputEvent::Kind::ButtonUp, ev.name, {}, 0});
      break;
    case V::Key:
      eng::Input::Post({eng::InputEvent::Kind::Key, ev.name, {}, 0});
      break;
    case V::Tap: {
      // Design pixels, origin top-left: a point off the screen can hit nothing.
      const eng::Vec2 screen =
          eng::UISystem::Current() ? eng::UISystem::Current()->designResolution() : eng::Vec2{1920.0f, 1080.0f};
      // The edges count as inside: on a 1920 wide screen x = 1920 is accepted and 1920.5 is
      // refused. A refused tap is only reported, and the script goes on.
      if (ev.x < 0 || ev.y < 0 || ev.x > screen.x || ev.y > screen.y) {
        WarnAboutLine(source, ev,
                      "tap " + fmt::format("{}", ev.x) + " " + fmt::format("{}", ev.y) +
                          " is outside the screen (0..." + fmt::format("{}", screen.x) + " x 0..." +
                          fmt::format("{}", screen.y) + " design pixels)");
        break;
      }
      if (tapHandler) {
        tapHandler(ev.x, ev.y);
      } else {
        // Without a handler, the tap becomes a press and a release at the same point, in that
        // order.
        eng::Input::Post({eng::InputEvent::Kind::PointerDown, "", {ev.x, ev.y}, 0});
        eng::Input::Post({eng::InputEvent::Kind::PointerUp, "", {ev.x, ev.y}, 0});
      }
      break;
    }
    case V::Click:
      if (clickHandler) {
        // A failed click does not stop the script. The lookup by path only chooses which reason
        // the warning gives.
        if (!clickHandler(ev.name)) {
          WarnAboutLine(source, ev,
                        "click " + ev.name +
                            (eng::GameObject::Find(ev.name)
                                 ? ": the click did not land (the object has no rect or something covers it)"
                                 : ": no active object at that path"));
        }
      } else {
        eng::Input::Post({eng::InputEvent::Kind::Click, ev.name, {}, 0});
      }
      break;
    case V::Pause:
      // A repeated pause is ignored, so the World gets one notification per change of state.
      // Setting _paused also makes DeliverDue treat the following events as due until a resume
      // clears it.
      if (!_paused) {
        _paused = true;
        world.SendApplicationPause(true);
      }
      break;
    case V::Resume:
      if (_paused) {
        _paused = false;
        world.SendApplicationPause(false);
      }
      break;
    case V::FocusLost:
      world.SendApplicationFocus(false);
      break;
    case V::FocusGained:
      world.SendApplicationFocus(true);
      break;
    case V::Quit:
      // False ends DeliverDue immediately, so events after the quit stay undelivered.
      return false;
  }
  return true;
}

}  // namespace tavro::app
