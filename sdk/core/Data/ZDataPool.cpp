// The data pool's file: reading it once (keeping an unreadable one aside) and writing it whole.
#include "sdk/core/Data/ZDataPool.h"

#include <map>

#include <fmt/format.h>

#include "sdk/core/Utils/ZGenerics.h"

namespace Zorvin {
namespace {
// The file's content: a JSON object of JSON texts. Null members are dropped; a member that is not a
// string (a hand-edited file) keeps its JSON text as the value, with a warning.
struct PoolContent {
  std::vector<std::pair<std::string, std::string>> entries;
  std::string path;
};

template <class BasicJson>
void from_json(const BasicJson& j, PoolContent& content) {
  if (!j.is_object())
    throw JsonReadException(std::string("the pool file must hold a JSON object, found ") + detail::JsonKindName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& value = it.value();
    if (value.is_null()) continue;
    if (value.is_string()) {
      content.entries.emplace_back(it.key(), value.template get<std::string>());
    } else {
      CoreLogger::Instance().Warning(fmt::format(
          "The pool member \"{}\" is {}, expected a string holding JSON text; its JSON text {} is used as the value",
          it.key(), detail::JsonKindName(value), value.dump()));
      content.entries.emplace_back(it.key(), value.dump());
    }
  }
}
}  // namespace

std::string ZDataPool::DataFile() { return std::string("Sdk") + "/" + "Data"; }

ZDataPool::ZDataPool() : ZDataPool(DataFile()) {}

ZDataPool::ZDataPool(std::string fileName) : file(std::move(fileName)) { Load(); }

void ZDataPool::Load() {
  try {
    file.RemoveStaleTemporaries();
  } catch (...) {
    CoreLogger::Instance().Warning(std::current_exception());
  }
  bool existed = false;
  try {
    existed = file.Exists();
  } catch (...) {
    existed = false;
  }
  // The file is parsed into a sorted map: the ordered JSON type inserts in linear time per member,
  // which is too slow for pools of many thousand keys.
  std::optional<PoolContent> content = file.LoadWith<PoolContent>([](const std::string& text) {
    nlohmann::json parsed;
    try {
      parsed = ParseOutsideJson<nlohmann::json>(text);
    } catch (const std::exception& e) {
      throw JsonReadException(std::string("the pool file is not valid JSON: ") + e.what());
    }
    PoolContent out;
    from_json(parsed, out);
    return out;
  });
  if (!content) {
    // Keep what could not be read, so the first save does not overwrite it.
    if (existed) file.KeepAside();
    return;
  }
  for (auto& [key, text] : content->entries) cache.Set(key, std::move(text));
}

bool ZDataPool::SaveData() {
  std::lock_guard lock(_saveMutex);
  std::map<std::string, std::string> sorted;
  for (auto& [key, text] : cache.Snapshot()) {
    if (text) sorted.emplace(key, std::move(*text));
  }
  // A sorted map keeps the file stable from one save to the next.
  nlohmann::json object = nlohmann::json::object();
  for (auto& [key, text] : sorted) object.emplace(key, std::move(text));
  if (!file.Save(object.dump())) return false;
  CoreLogger::Instance().Info("Save Data finished");
  return true;
}

void ZDataPool::OnPostStop() { Instance().SaveData(); }

void ZDataPool::WarnUnreadable(const std::string& key, std::exception_ptr error) {
  CoreLogger::Instance().Warning(
      fmt::format("The pool key \"{}\" holds a value of another type: {}", key, ExceptionMessage(error)));
}

void RegisterDataPoolService() {
  ZGenerics::RegisterFactory<ZDataPool, ITerminalService>("Zorvin::ZDataPool", [] {
    // The pool is the process's one instance: the host gets a handle to it, not a second pool.
    return std::shared_ptr<ZDataPool>(std::shared_ptr<void>{}, &ZDataPool::Instance());
  });
}

}  // namespace Zorvin
