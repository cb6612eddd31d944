// The type registry behind ZGenerics.
#include "sdk/core/Utils/ZGenerics.h"

#include <algorithm>

#include "sdk/core/Utils/TypeName.h"
#include "sdk/core/Utils/ZExceptions.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {
namespace {
// Keeps the registered types in one list, type-erased because Entry is private to ZGenerics, and
// makes instances from it. Add and Unregister change the list under the mutex, while lookups walk
// the copy that Entries returns, so factories run without the lock and may use the registry
// themselves. Make turns a failed or empty factory into an exception, which MakeChecked logs for
// GetInstances.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::shared_ptr<void>>& RegistryStore() {
  // Built on first use, so registrations made during static initialisation find a ready list.
  static std::vector<std::shared_ptr<void>> entries;
  return entries;
}
}  // namespace

void ZGenerics::Add(std::shared_ptr<Entry> entry) {
  std::lock_guard lock(RegistryMutex());
  auto& store = RegistryStore();
  // The first registration of a type wins, even when the later one has another name or other
  // interfaces.
  for (const auto& existing : store)
    if (std::static_pointer_cast<Entry>(existing)->type == entry->type) return;
  store.push_back(std::move(entry));
}

std::vector<std::shared_ptr<ZGenerics::Entry>> ZGenerics::Entries() {
  std::lock_guard lock(RegistryMutex());
  std::vector<std::shared_ptr<Entry>> copy;
  // The copy shares ownership, so an entry unregistered meanwhile stays valid for whoever is
  // walking the copy.
  for (const auto& e : RegistryStore()) copy.push_back(std::static_pointer_cast<Entry>(e));
  return copy;
}

void ZGenerics::Unregister(std::type_index type) {
  std::lock_guard lock(RegistryMutex());
  auto& store = RegistryStore();
  std::erase_if(store,
                [&](const std::shared_ptr<void>& e) { return std::static_pointer_cast<Entry>(e)->type == type; });
}

bool ZGenerics::IsRegistered(std::type_index type) {
  for (const auto& e : Entries())
    if (e->type == type) return true;
  return false;
}

std::string ZGenerics::TypeName(std::type_index type) {
  for (const auto& e : Entries())
    if (e->type == type) return e->name;
  return DemangleTypeName(type.name());
}

std::shared_ptr<void> ZGenerics::Make(const Entry& entry) {
  std::shared_ptr<void> made;
  try {
    made = entry.factory ? entry.factory() : nullptr;
  } catch (...) {
    throw ZInvocationException("The constructor of " + entry.name + " failed", std::current_exception());
  }
  if (!made) throw ZSdkException("Failed to created instance of type: " + entry.name);
  return made;
}

std::shared_ptr<void> ZGenerics::MakeChecked(const Entry& entry, const Cast& cast) {
  try {
    // Make gives an erased T pointer; the cast moves it to the interface's address, which
    // GetInstances relies on when it casts to I.
    return cast(Make(entry));
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
    return nullptr;
  }
}

std::shared_ptr<void> ZGenerics::GetInstance(std::type_index type) {
  for (const auto& e : Entries())
    if (e->type == type) return Make(*e);
  throw ZSdkException("Failed to created instance of type: " + TypeName(type));
}

eng::Component* ZGenerics::AddComponentOfType(std::type_index type) {
  for (const auto& e : Entries())
    if (e->type == type && e->addComponent) return e->addComponent();
  return nullptr;
}

}  // namespace Zorvin
