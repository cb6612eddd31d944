// The input queue: events posted between frames, delivered at the start of the next one.
#include "engine/core/Input.h"

#include <map>
#include <set>

namespace eng::Input {
namespace {
// Holds posted events until Dispatch, which applies each one to the button sets before calling the
// listeners, so a listener reading GetButton sees it already counted. The down and up sets last
// until the next Dispatch, held until the button's release.
struct State {
  std::vector<InputEvent> queue;
  std::map<int, std::function<void(const InputEvent&)>> listeners;
  int nextId = 0;
  std::set<std::string> held, down, up;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Post(InputEvent event) { S().queue.push_back(std::move(event)); }

int Listen(std::function<void(const InputEvent&)> listener) {
  int id = ++S().nextId;
  S().listeners.emplace(id, std::move(listener));
  return id;
}
void Unlisten(int id) { S().listeners.erase(id); }

bool GetButton(const std::string& name) { return S().held.count(name) > 0; }
bool GetButtonDown(const std::string& name) { return S().down.count(name) > 0; }
bool GetButtonUp(const std::string& name) { return S().up.count(name) > 0; }

void Dispatch() {
  auto& s = S();
  s.down.clear();
  s.up.clear();
  std::vector<InputEvent> events;
  // Emptying the queue first means events posted by a listener wait for the next Dispatch.
  events.swap(s.queue);
  for (const auto& e : events) {
    if (e.kind == InputEvent::Kind::ButtonDown) {
      // A repeated ButtonDown for a held button inserts nothing, so it does not count as a new
      // press.
      if (s.held.insert(e.name).second) s.down.insert(e.name);
    } else if (e.kind == InputEvent::Kind::ButtonUp) {
      if (s.held.erase(e.name)) s.up.insert(e.name);
    }
    auto listeners = s.listeners;  // listeners may unsubscribe while called
    // The lookup in the live map skips a listener that an earlier one removed.
    for (auto& [id, fn] : listeners)
      if (s.listeners.count(id)) fn(e);
  }
}

void Reset() { S() = State{}; }

}  // namespace eng::Input
