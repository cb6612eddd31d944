// StateMachineBehaviour: the hook registry and typed access to hook fields.
#include "engine/anim/StateMachineBehaviour.h"

#include <algorithm>
#include <map>

#include "engine/res/AssetError.h"

namespace eng {
namespace {

// Maps class names to factories in one process-wide table, and reads a hook's JSON fields with
// type checks. Registration has to come before creation, since an unknown name yields a null
// pointer, not an error. The typed getters look a field up through Find, then return the fallback,
// throw through Fail or convert the value.
std::map<std::string, StateHookFactory, std::less<>>& Registry() {
  // Built on the first call, so a registration made during another file's static initialisation
  // still finds a constructed map.
  static std::map<std::string, StateHookFactory, std::less<>> registry;
  return registry;
}

}  // namespace

void RegisterStateHook(const std::string& className, StateHookFactory factory) {
  Registry()[className] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> CreateStateHook(std::string_view className) {
  auto it = Registry().find(className);
  // An empty std::function can be registered too; calling it would throw std::bad_function_call,
  // so it counts as not registered.
  if (it == Registry().end() || !it->second) return nullptr;
  return it->second();
}

std::vector<std::string> StateHookNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Registry()) names.push_back(name);
  return names;
}

void UnregisterStateHook(const std::string& className) { Registry().erase(className); }

const nlohmann::json* StateHookFields::Find(std::string_view name) const {
  if (!_fields || !_fields->is_object()) return nullptr;
  auto it = _fields->find(std::string(name));
  // A field given as null is still found, so the typed getters throw on it and don't use the
  // fallback.
  return it == _fields->end() ? nullptr : &*it;
}

void StateHookFields::Fail(std::string_view name, const std::string& expected, const nlohmann::json& got) const {
  throw AssetError(_file, _where, std::string(name), "expected " + expected + ", got " + got.dump());
}

bool StateHookFields::Has(std::string_view name) const { return Find(name) != nullptr; }

float StateHookFields::Float(std::string_view name, float fallback) const {
  const nlohmann::json* v = Find(name);
  if (!v) return fallback;
  if (!v->is_number()) Fail(name, "a number", *v);
  return v->get<float>();
}

int StateHookFields::Int(std::string_view name, int fallback) const {
  const nlohmann::json* v = Find(name);
  if (!v) return fallback;
  // The JSON library stores 2.0 as a floating-point number, so it is rejected here while 2 passes.
  if (!v->is_number_integer()) Fail(name, "an integer", *v);
  return v->get<int>();
}

bool StateHookFields::Bool(std::string_view name, bool fallback) const {
  const nlohmann::json* v = Find(name);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(name, "true or false", *v);
  return v->get<bool>();
}

std::string StateHookFields::String(std::string_view name, const std::string& fallback) const {
  const nlohmann::json* v = Find(name);
  if (!v) return fallback;
  if (!v->is_string()) Fail(name, "a text", *v);
  return v->get<std::string>();
}

}  // namespace eng
