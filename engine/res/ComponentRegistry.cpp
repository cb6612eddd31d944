// ComponentRegistry: the name and type tables behind component registration.
#include "engine/res/ComponentRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// Keeps component kinds in three tables that live as long as the program: one owns each kind under
// its name, the other two hold plain pointers to those kinds, by alias and by C++ type.
// Registration fills them through Insert and AddAlias; name lookups end in FindMutable, type
// lookups in FindByType, and Add turns a found kind into a component on an object. Since aliases
// and types do not own, their entries must go before the kind they point to is destroyed.
struct Tables {
  std::map<std::string, std::unique_ptr<ComponentKind>, std::less<>> kinds;
  std::map<std::string, ComponentKind*, std::less<>> aliases;
  std::unordered_map<std::type_index, ComponentKind*> byType;
};
// Function-local so that registration from static initialisers in other files is safe.
Tables& GetTables() {
  static Tables tables;
  return tables;
}
}  // namespace

// Current names win over old ones, and an old name is followed one step only: with a -> b and b ->
// c registered, asking for "a" finds a field named "b" or nothing, never "c".
const FieldInfo* ComponentKind::FindField(std::string_view name) const {
  for (const FieldInfo& f : _fields)
    if (f.name == name) return &f;
  if (auto it = _fieldAliases.find(name); it != _fieldAliases.end())
    for (const FieldInfo& f : _fields)
      if (f.name == it->second) return &f;
  return nullptr;
}

std::string ComponentKind::FieldList() const {
  std::string out;
  for (const FieldInfo& f : _fields) out += (out.empty() ? "" : ", ") + f.name;
  return out.empty() ? std::string("(none)") : out;
}

ComponentKind* ComponentRegistry::Insert(const std::string& name, std::type_index type,
                                         std::function<std::unique_ptr<Component>()> factory) {
  Tables& t = GetTables();
  // Indexing creates an empty slot for a new name, so a filled slot means the name was registered
  // before.
  auto& slot = t.kinds[name];
  if (slot) {
    // Re-registration starts over, and a type change moves the type entry along.
    t.byType.erase(slot->_type);
    for (auto it = t.aliases.begin(); it != t.aliases.end();)
      it = it->second == slot.get() ? t.aliases.erase(it) : std::next(it);
  }
  // This destroys any previous kind of that name, so pointers obtained from earlier lookups dangle
  // from here on.
  slot = std::make_unique<ComponentKind>(name, type);
  slot->_factory = std::move(factory);
  t.byType[type] = slot.get();
  return slot.get();
}

void ComponentRegistry::AddAlias(const std::string& alias, ComponentKind* kind) { GetTables().aliases[alias] = kind; }

ComponentKind* ComponentRegistry::FindMutable(std::string_view name) {
  Tables& t = GetTables();
  // Kinds are tried first, so an alias equal to a registered kind name is hidden by it.
  if (auto it = t.kinds.find(name); it != t.kinds.end()) return it->second.get();
  if (auto it = t.aliases.find(name); it != t.aliases.end()) return it->second;
  return nullptr;
}

const ComponentKind* ComponentRegistry::Find(std::string_view nameOrAlias) { return FindMutable(nameOrAlias); }

const ComponentKind* ComponentRegistry::FindByType(std::type_index type) {
  Tables& t = GetTables();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

const ComponentKind* ComponentRegistry::FindFor(const Component& component) {
  return FindByType(std::type_index(typeid(component)));
}

Component* ComponentRegistry::Add(GameObject* object, std::string_view kind) {
  const ComponentKind* k = Find(kind);
  if (!k || !object) return nullptr;
  std::unique_ptr<Component> c = k->Create();
  if (!c) return nullptr;
  return object->AddComponent(std::move(c));
}

std::vector<std::string> ComponentRegistry::KindNames() {
  std::vector<std::string> out;
  for (auto& [name, kind] : GetTables().kinds) out.push_back(name);
  return out;
}

void ComponentRegistry::Unregister(const std::string& name) {
  Tables& t = GetTables();
  // An alias is removed on its own; a kind of the same name survives this call.
  if (t.aliases.erase(name) > 0) return;
  auto it = t.kinds.find(name);
  if (it == t.kinds.end()) return;
  ComponentKind* k = it->second.get();
  for (auto a = t.aliases.begin(); a != t.aliases.end();) a = a->second == k ? t.aliases.erase(a) : std::next(a);
  // If another kind was registered later for the same type, the entry points to that one and must
  // stay.
  if (auto bt = t.byType.find(k->type()); bt != t.byType.end() && bt->second == k) t.byType.erase(bt);
  t.kinds.erase(it);
}

}  // namespace eng
