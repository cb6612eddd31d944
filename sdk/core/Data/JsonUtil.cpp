// The "$type" registry and the read-error texts of JsonUtil.
#include "sdk/core/Data/JsonUtil.h"

#include <fmt/format.h>

namespace Zorvin {
namespace {
// Holds the registry behind "$type": for each base class, two maps that mirror each other, class
// to entry and name to class. AddType changes both under one mutex, and the lookups take the same
// mutex and fill a copy the caller owns, so an entry's functions run without the lock and survive
// a later replacement.
struct BaseTable {
  std::unordered_map<std::type_index, JsonUtil::TypeEntry> byClass;
  std::unordered_map<std::string, std::type_index> byName;
};
std::mutex g_mutex;
// Built on first use, so registration from another file's static initialiser finds it ready.
// Callers hold g_mutex.
std::unordered_map<std::type_index, BaseTable>& Tables() {
  static std::unordered_map<std::type_index, BaseTable> tables;
  return tables;
}
}  // namespace

// Drops both earlier pairings first to keep the maps one-to-one: with A as "x" and B as "y",
// registering A as "y" removes "x" and B's entry.
void JsonUtil::AddType(std::type_index base, std::type_index derived, TypeEntry entry) {
  std::lock_guard lock(g_mutex);
  auto& table = Tables()[base];
  if (auto old = table.byClass.find(derived); old != table.byClass.end()) table.byName.erase(old->second.name);
  if (auto old = table.byName.find(entry.name); old != table.byName.end()) table.byClass.erase(old->second);
  // Copies the name before the next statement moves the entry.
  table.byName.insert_or_assign(entry.name, derived);
  table.byClass.insert_or_assign(derived, std::move(entry));
}

bool JsonUtil::IsPolymorphicBase(std::type_index base) {
  std::lock_guard lock(g_mutex);
  auto it = Tables().find(base);
  return it != Tables().end() && !it->second.byClass.empty();
}

const JsonUtil::TypeEntry* JsonUtil::FindByClass(std::type_index base, std::type_index derived, TypeEntry& copy) {
  std::lock_guard lock(g_mutex);
  auto table = Tables().find(base);
  if (table == Tables().end()) return nullptr;
  auto it = table->second.byClass.find(derived);
  if (it == table->second.byClass.end()) return nullptr;
  copy = it->second;
  return &copy;
}

const JsonUtil::TypeEntry* JsonUtil::FindByName(std::type_index base, const std::string& name, TypeEntry& copy) {
  std::lock_guard lock(g_mutex);
  auto table = Tables().find(base);
  if (table == Tables().end()) return nullptr;
  auto it = table->second.byName.find(name);
  if (it == table->second.byName.end()) return nullptr;
  copy = table->second.byClass.at(it->second);
  return &copy;
}

std::string JsonUtil::fmt_ReadError(std::string_view text, const std::string& type, const std::string& why) {
  constexpr std::size_t kShown = 120;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return fmt::format("Cannot read '{}' as {}: {}", shown, type, why);
}

}  // namespace Zorvin
