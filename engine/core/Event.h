// Event: a static event with a subscriber list; named events are also recorded for run dumps.
// Depends on nlohmann-json (argument recording) and Math.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

/// Records raised named events (frame, name, arguments) for the automation dump. Main thread only.
namespace EventLog {
void Record(const std::string& name, nlohmann::json args);
/// Every recorded event in order, as [{frame, name, args}].
const nlohmann::json& Entries();
void Clear();
/// Recording is on by default; turn off to save memory in long interactive sessions.
void SetRecording(bool on);
}  // namespace EventLog

/// Converts an event argument for the record; types without a JSON form are written as "?".
template <class T>
nlohmann::json EventArgToJson(const T& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, Vec3>) {
    return nlohmann::json::array({v.x, v.y, v.z});
  } else if constexpr (std::is_same_v<D, Vec2>) {
    return nlohmann::json::array({v.x, v.y});
  } else if constexpr (std::is_arithmetic_v<D> || std::is_same_v<D, std::string>) {
    return nlohmann::json(v);
  } else if constexpr (std::is_enum_v<D>) {
    return nlohmann::json(static_cast<long long>(v));
  } else {
    return nlohmann::json("?");
  }
}

/// Identifies one subscription for removal.
using SubscriptionId = std::uint64_t;

/// A list of handlers called in subscription order. Handlers may subscribe or unsubscribe during
/// Invoke (changes apply to later invocations). A handler bound to an owner object is skipped and
/// dropped once the owner is destroyed. Main thread only.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  Event() = default;
  /// A named event is recorded in the EventLog each time it is raised.
  explicit Event(std::string name) : _name(std::move(name)) {}

  SubscriptionId Add(Handler handler) { return AddEntry(std::move(handler), {}, false); }
  /// Subscribes a handler that lives only as long as `owner`.
  SubscriptionId Add(const Object* owner, Handler handler) {
    return AddEntry(std::move(handler), owner ? owner->LifetimeToken() : std::weak_ptr<void>{}, owner != nullptr);
  }
  void Remove(SubscriptionId id) {
    for (auto& e : *_entries)
      if (e.id == id) e.removed = true;
  }
  /// Removes every handler bound to `owner`.
  void RemoveOwner(const Object* owner) {
    if (!owner) return;
    auto token = owner->LifetimeToken().lock();
    for (auto& e : *_entries)
      if (e.bound && !e.owner.owner_before(token) && !token.owner_before(e.owner)) e.removed = true;
  }
  void Clear() { _entries = std::make_shared<std::vector<Entry>>(); }
  std::size_t count() const {
    std::size_t n = 0;
    for (auto& e : *_entries)
      if (!e.removed && !(e.bound && e.owner.expired())) ++n;
    return n;
  }
  const std::string& name() const { return _name; }

  /// Calls every live handler with the arguments.
  void Invoke(Args... args) {
    if (!_name.empty()) EventLog::Record(_name, nlohmann::json::array({EventArgToJson(args)...}));
    auto entries = _entries;  // handlers may replace the list
    const std::size_t n = entries->size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry& e = (*entries)[i];
      if (e.removed || (e.bound && e.owner.expired())) continue;
      Handler h = e.handler;  // the entry may move if a handler subscribes
      h(args...);
    }
    Compact();
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
    std::weak_ptr<void> owner;
    bool bound;
    bool removed = false;
  };
  SubscriptionId AddEntry(Handler h, std::weak_ptr<void> owner, bool bound) {
    Compact();
    SubscriptionId id = ++_nextId;
    _entries->push_back(Entry{id, std::move(h), std::move(owner), bound});
    return id;
  }
  void Compact() {
    if (_entries.use_count() > 1) return;  // being iterated
    std::erase_if(*_entries, [](const Entry& e) { return e.removed || (e.bound && e.owner.expired()); });
  }
  std::string _name;
  std::shared_ptr<std::vector<Entry>> _entries = std::make_shared<std::vector<Entry>>();
  SubscriptionId _nextId = 0;
};

}  // namespace eng
