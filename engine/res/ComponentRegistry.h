// ComponentRegistry: component kinds by class name, their editor-set fields, and factories, so that
// prefabs, scene files and Tiled maps create components and set fields by name.
// Depends on FieldTraits (nlohmann-json, core objects).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/res/FieldTraits.h"

namespace eng {

/// One editor-set field of a component kind.
struct FieldInfo {
  /// The field's name in asset files (as the class spells it: "value", "_level", "target").
  std::string name;
  /// What a value must look like, for error texts ("an integer", "a list of ...").
  std::string expected;
  /// Sets the field of `component` (of this kind) from an asset value; throws FieldValueError.
  std::function<void(Component& component, const nlohmann::json& value, FieldReadContext& ctx)> read;
  /// Checks an asset value without a component (references are checked for shape only).
  std::function<void(const nlohmann::json& value, FieldReadContext& ctx)> validate;
  /// Copies the field from `source` to `copy` (both of this kind), remapping references.
  std::function<void(const Component& source, Component& copy, const CloneMap& map)> copy;
};

/// A registered component kind: its name, old names, factory and fields in registration order.
class ComponentKind {
 public:
  ComponentKind(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}
  /// The class name used in assets.
  const std::string& name() const { return _name; }
  std::type_index type() const { return _type; }
  /// Creates a fresh, unattached component; nullptr for abstract kinds (registered for their fields).
  std::unique_ptr<Component> Create() const { return _factory ? _factory() : nullptr; }
  bool CanCreate() const { return static_cast<bool>(_factory); }
  /// Every field, inherited ones first, in registration order.
  const std::vector<FieldInfo>& fields() const { return _fields; }
  /// A field by name or by an old name registered with FieldAlias; nullptr when unknown.
  const FieldInfo* FindField(std::string_view name) const;
  /// Names of every field, comma-separated (for "unknown field" errors).
  std::string FieldList() const;

 private:
  template <class T>
  friend class KindBuilder;
  friend class ComponentRegistry;
  std::string _name;
  std::type_index _type;
  std::function<std::unique_ptr<Component>()> _factory;
  std::vector<FieldInfo> _fields;
  std::map<std::string, std::string, std::less<>> _fieldAliases;
};

/// Fluent registration of one kind's fields; returned by ComponentRegistry::Register<T>.
template <class T>
class KindBuilder {
 public:
  explicit KindBuilder(ComponentKind* kind) : _kind(kind) {}

  /// Registers a data member (of T or of a base of T) under `name`.
  template <class M, class C>
  KindBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class or a base");
    FieldInfo f;
    f.name = std::move(name);
    f.expected = FieldTraits<M>::Expected();
    f.read = [member](Component& c, const nlohmann::json& v, FieldReadContext& ctx) {
      FieldTraits<M>::Read(v, static_cast<T&>(c).*member, ctx);
    };
    f.validate = [](const nlohmann::json& v, FieldReadContext& ctx) {
      M scratch{};
      FieldTraits<M>::Read(v, scratch, ctx);
    };
    f.copy = [member](const Component& s, Component& d, const CloneMap& m) {
      FieldTraits<M>::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, m);
    };
    Replace(std::move(f));
    return *this;
  }

  /// Registers a field reached through a getter and a setter (for private state):
  /// `get(const T&) -> M`, `set(T&, M)`.
  template <class M, class Get, class Set>
  KindBuilder& Property(std::string name, Get get, Set set) {
    FieldInfo f;
    f.name = std::move(name);
    f.expected = FieldTraits<M>::Expected();
    f.read = [set](Component& c, const nlohmann::json& v, FieldReadContext& ctx) {
      M value{};
      FieldTraits<M>::Read(v, value, ctx);
      set(static_cast<T&>(c), std::move(value));
    };
    f.validate = [](const nlohmann::json& v, FieldReadContext& ctx) {
      M scratch{};
      FieldTraits<M>::Read(v, scratch, ctx);
    };
    f.copy = [get, set](const Component& s, Component& d, const CloneMap& m) {
      M value{};
      FieldTraits<M>::Copy(get(static_cast<const T&>(s)), value, m);
      set(static_cast<T&>(d), std::move(value));
    };
    Replace(std::move(f));
    return *this;
  }

  /// Takes over every field of an already registered base kind B (e.g. an abstract enemy base).
  template <class B>
  KindBuilder& Base();

  /// Lets assets keep using an old kind name after a rename.
  KindBuilder& Alias(const std::string& oldName);
  /// Lets assets keep using an old field name after a rename.
  KindBuilder& FieldAlias(const std::string& oldName, const std::string& newName) {
    _kind->_fieldAliases[oldName] = newName;
    return *this;
  }

  const ComponentKind& kind() const { return *_kind; }

 private:
  void Replace(FieldInfo f) {
    for (auto& existing : _kind->_fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return;
      }
    _kind->_fields.push_back(std::move(f));
  }
  ComponentKind* _kind;
};

/// The table from class names to component kinds. Registration usually happens once at start-up
/// (see docs/resources.md for where); lookups happen while assets are built. Main thread only.
class ComponentRegistry {
 public:
  /// Registers (or re-registers, starting with no fields) kind T under `name`. T needs a default
  /// constructor unless it is abstract; abstract kinds only lend their fields to others via Base<B>().
  template <class T>
  static KindBuilder<T> Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    std::function<std::unique_ptr<Component>()> factory;
    detail::RecordFrameHooks<T>();  // components made by name are dispatched like AddComponent<T>'s
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return KindBuilder<T>(Insert(name, std::type_index(typeid(T)), std::move(factory)));
  }

  /// Registers the names of an enum's values, so assets may write "Left" as well as 1.
  template <class E>
  static void RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
    auto& table = EnumNames<E>::Table();
    table.clear();
    for (auto& [n, v] : names) table.emplace_back(n, static_cast<long long>(v));
  }

  /// A kind by name or alias; nullptr when unknown.
  static const ComponentKind* Find(std::string_view nameOrAlias);
  /// The kind registered for the exact dynamic type of `component`; nullptr when that type was never
  /// registered (clones then skip the component with a warning).
  static const ComponentKind* FindFor(const Component& component);
  /// The kind registered for T, or nullptr.
  template <class T>
  static const ComponentKind* FindFor() {
    return FindByType(std::type_index(typeid(T)));
  }
  /// Creates a component of the named kind and attaches it to `object` (Awake follows the usual rules:
  /// deferred inside an AwakeBatch). nullptr when the kind is unknown or abstract.
  static Component* Add(GameObject* object, std::string_view kind);
  /// Every registered kind name, sorted.
  static std::vector<std::string> KindNames();
  /// Forgets an alias or a kind (tests).
  static void Unregister(const std::string& name);

 private:
  template <class T>
  friend class KindBuilder;
  static ComponentKind* Insert(const std::string& name, std::type_index type,
                               std::function<std::unique_ptr<Component>()> factory);
  static ComponentKind* FindMutable(std::string_view name);
  static const ComponentKind* FindByType(std::type_index type);
  static void AddAlias(const std::string& alias, ComponentKind* kind);
};

template <class T>
template <class B>
KindBuilder<T>& KindBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base class of the registered class");
  const ComponentKind* base = ComponentRegistry::FindFor<B>();
  if (!base) throw std::logic_error("ComponentRegistry: register the base kind before " + _kind->name());
  for (const FieldInfo& f : base->fields()) Replace(f);
  for (auto& [from, to] : base->_fieldAliases) _kind->_fieldAliases.emplace(from, to);
  return *this;
}

template <class T>
KindBuilder<T>& KindBuilder<T>::Alias(const std::string& oldName) {
  ComponentRegistry::AddAlias(oldName, _kind);
  return *this;
}

}  // namespace eng
