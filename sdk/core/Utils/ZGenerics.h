// ZGenerics: the SDK's explicit type registry, which stands in for scanning all loaded types: it
// finds every registered implementation of an interface, in registration order, and makes them.
// Depends on engine/core Component and the SDK log.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace Zorvin {

/// Registry of SDK types and the interfaces they implement. Any thread may register and query;
/// making component kinds (which live on the SDK host object) is main-thread only.
class ZGenerics {
 public:
  using Factory = std::function<std::shared_ptr<void>()>;

  /// Registers T (with a public parameterless constructor) as implementing every interface in
  /// Interfaces. When T is an engine component kind, instances are the T component of the SDK host
  /// object (added when absent) and are owned by that object. Registering a type again is ignored.
  template <class T, class... Interfaces>
  static void Register(std::string fullName) {
    static_assert(std::is_default_constructible_v<T>, "a registered type needs a parameterless constructor");
    static_assert((std::is_base_of_v<Interfaces, T> && ...), "T must implement every listed interface");
    Factory factory;
    if constexpr (std::is_base_of_v<eng::Component, T>) {
      factory = []() -> std::shared_ptr<void> {
        T* added = AddHostComponent<T>();
        return std::shared_ptr<void>(std::shared_ptr<void>{}, added);
      };
    } else {
      factory = []() -> std::shared_ptr<void> { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    RegisterWithFactory<T, Interfaces...>(std::move(fullName), std::move(factory));
  }

  /// Registers T with its own factory (for types whose instance is a shared one, such as a
  /// singleton). The factory may give back null, which GetInstance reports as a failure.
  template <class T, class... Interfaces>
  static void RegisterFactory(std::string fullName, std::function<std::shared_ptr<T>()> make) {
    RegisterWithFactory<T, Interfaces...>(std::move(fullName),
                                          [make = std::move(make)]() -> std::shared_ptr<void> { return make(); });
  }

  /// One new instance (or the component) of every registered type that implements I, in
  /// registration order. A type that cannot be made is logged on the core error channel and skipped.
  template <class I>
  static std::vector<std::shared_ptr<I>> GetInstances() {
    std::vector<std::shared_ptr<I>> found;
    for (const auto& entry : Entries()) {
      auto cast = entry->casts.find(std::type_index(typeid(I)));
      if (cast == entry->casts.end()) continue;
      auto made = MakeChecked(*entry, cast->second);
      if (made) found.push_back(std::static_pointer_cast<I>(made));
    }
    return found;
  }

  /// One instance of a registered type (as T*, type-erased); throws ZSdkException
  /// "Failed to created instance of type: <name>" when it cannot be made or is not registered.
  static std::shared_ptr<void> GetInstance(std::type_index type);

  /// The registered full name of a type, or its demangled C++ name when it is not registered.
  static std::string TypeName(std::type_index type);
  /// Whether T was registered.
  static bool IsRegistered(std::type_index type);
  /// Adds the component of a registered component kind to the SDK host object (or gives back the
  /// one it has). Null for types that are not registered component kinds. Main thread only.
  static eng::Component* AddComponentOfType(std::type_index type);
  /// Forgets a registration (tests that register throw-away types).
  static void Unregister(std::type_index type);

 private:
  using Cast = std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>;
  struct Entry {
    std::type_index type;
    std::string name;
    Factory factory;
    std::unordered_map<std::type_index, Cast> casts;
    std::function<eng::Component*()> addComponent;
  };

  template <class T, class... Interfaces>
  static void RegisterWithFactory(std::string fullName, Factory factory) {
    auto entry =
        std::make_shared<Entry>(Entry{std::type_index(typeid(T)), std::move(fullName), std::move(factory), {}, {}});
    (entry->casts.emplace(std::type_index(typeid(Interfaces)),
                          [](const std::shared_ptr<void>& p) -> std::shared_ptr<void> {
                            auto typed = std::static_pointer_cast<T>(p);
                            return std::static_pointer_cast<void>(std::static_pointer_cast<Interfaces>(typed));
                          }),
     ...);
    if constexpr (std::is_base_of_v<eng::Component, T>) {
      entry->addComponent = []() -> eng::Component* { return AddHostComponent<T>(); };
    }
    Add(std::move(entry));
  }
  template <class T>
  static T* AddHostComponent();

  static void Add(std::shared_ptr<Entry> entry);
  static std::vector<std::shared_ptr<Entry>> Entries();
  static std::shared_ptr<void> MakeChecked(const Entry& entry, const Cast& cast);
  static std::shared_ptr<void> Make(const Entry& entry);
};

}  // namespace Zorvin

#include "sdk/core/Core/ZGameObj.h"

template <class T>
T* Zorvin::ZGenerics::AddHostComponent() {
  return ZGameObj::Instance()->template AddIfNotExist<T>();
}
