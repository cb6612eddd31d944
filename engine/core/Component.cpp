// Component: enable/disable and routine ownership.
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

// Forwards a component's identity, activation and routine calls to its GameObject and the current
// World, and keeps the per-class tables used for frame dispatch. KindIdFor numbers classes, and
// those numbers index the recorded hook masks. The tables are function-local statics with no lock,
// in keeping with the main-thread rule.
Transform* Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name; }
const std::string& Component::tag() const { return _gameObject->tag; }

bool Component::isActiveAndEnabled() const {
  return _enabled && !IsDestroyed() && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (_enabled == value) return;
  // Stored before the World is told, so hooks it runs already see the new value. On an inactive
  // object the flag is all that changes.
  _enabled = value;
  if (!_gameObject || !_gameObject->activeInHierarchy() || IsDestroyed()) return;
  if (value)
    World::Current().ActivateComponent(this);
  else
    World::Current().DeactivateComponent(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return World::Current().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(const RoutineHandle& handle) { World::Current().StopRoutine(handle); }
void Component::StopAllCoroutines() { World::Current().StopRoutines(this); }

namespace detail {
namespace {
// Per kind: the recorded frame hooks, 0 when none were recorded.
constexpr std::uint8_t kHooksRecorded = 0x80;
std::vector<std::uint8_t>& RecordedHooks() {
  static std::vector<std::uint8_t> hooks;
  return hooks;
}
}  // namespace

std::uint32_t KindIdFor(const std::type_info& type) {
  static std::unordered_map<std::type_index, std::uint32_t> ids;
  // The size is read before insertion, so new classes get 0, 1, 2 and so on; a known class keeps
  // its number.
  auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids.size()));
  return it->second;
}

void RecordFrameHooks(const std::type_info& type, std::uint8_t hooks) {
  const std::uint32_t kind = KindIdFor(type);
  auto& recorded = RecordedHooks();
  if (kind >= recorded.size()) recorded.resize(kind + 1, 0);
  // The marker bit separates "recorded, no hooks" (0x80) from "never recorded" (0). A class
  // overriding just Update stores 0x82, and FrameHooksOfKind masks that back to 2.
  recorded[kind] = static_cast<std::uint8_t>(kHooksRecorded | (hooks & kEveryFrameHook));
}

std::uint8_t FrameHooksOfKind(std::uint32_t kind) {
  const auto& recorded = RecordedHooks();
  if (kind >= recorded.size() || recorded[kind] == 0) return kEveryFrameHook;
  return static_cast<std::uint8_t>(recorded[kind] & kEveryFrameHook);
}
}  // namespace detail

std::string Component::KindName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string n = status == 0 && demangled ? demangled.get() : mangled;
  // Drop namespaces: kinds are known by their class names.
  if (auto pos = n.rfind("::"); pos != std::string::npos) n = n.substr(pos + 2);
  return n;
}

}  // namespace eng
