// ZorvinConfig: the record cache, the A/B string, the download state and the reader registry.
#include "sdk/config/ZorvinConfig.h"

#include <charconv>
#include <system_error>

#include "engine/core/Debug.h"

namespace Zorvin {
namespace {

// Holds the process-wide state behind the typed config records: the record cache, the A/B string,
// the download state and a list of readers. AddReader appends one type-erased reader per record
// type, and ValidateAgainstRegistered later runs a config through them. The reader list has its
// own mutex, the A/B string is guarded by Locker(), and the download state is atomic.
struct RegisteredReader {
  std::type_index type;
  std::string name;
  std::function<void(const OrderedJson&)> read;
};

std::mutex gReadersMutex;
// Does not lock: callers hold gReadersMutex while they use the reference. The function-local
// static is built on first use, so a registration made during static initialisation finds a live
// vector.
std::vector<RegisteredReader>& Readers() {
  static std::vector<RegisteredReader> readers;
  return readers;
}

// No value means "not built yet"; an empty string is a valid cached result when there are no
// testing configs.
std::optional<std::string> gAbTestString;
std::atomic<ExecState> gUpdateFromNet{ExecState::NotStarted};

}  // namespace

std::recursive_mutex& ZorvinConfig::Locker() {
  static std::recursive_mutex locker;
  return locker;
}

ZConcurrentDict<std::type_index, std::shared_ptr<ZorvinConfig>>& ZorvinConfig::Cache() {
  static ZConcurrentDict<std::type_index, std::shared_ptr<ZorvinConfig>> cache;
  return cache;
}

ConfigEvent& ZorvinConfig::OnUpdateFromNet() {
  static ConfigEvent event;
  return event;
}

ExecState ZorvinConfig::UpdateFromNet() { return gUpdateFromNet.load(); }
void ZorvinConfig::SetUpdateFromNet(ExecState state) { gUpdateFromNet.store(state); }

std::optional<std::string> ZorvinConfig::RunningAbTesting() { return ZConfigRepo::RunningAbTesting(); }

std::string ZorvinConfig::ValueText(const OrderedJson& value) {
  switch (value.type()) {
    case OrderedJson::value_t::null:
      return {};
    case OrderedJson::value_t::string:
      return value.get<std::string>();
    case OrderedJson::value_t::boolean:
      // The warehouse's A/B strings spell booleans with a capital, as the gateway's other clients do.
      return value.get<bool>() ? "True" : "False";
    case OrderedJson::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    // Kept apart from the signed case so values above the int64 maximum, such as
    // 18446744073709551615, keep their digits.
    case OrderedJson::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case OrderedJson::value_t::number_float: {
      // Shortest text that reads back as the same double, without a locale ("1.5", "1", "1e+21").
      char buffer[64];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
      return result.ec == std::errc() ? std::string(buffer, result.ptr) : value.dump();
    }
    default:
      return value.dump();
  }
}

// For example, {"a": 1, "b": true, "c": null} gives "a:1_b:True_c:". The result is a copy made
// under the lock, so a later clear cannot change it.
std::string ZorvinConfig::AbTestingString() {
  std::lock_guard lock(Locker());
  if (!gAbTestString) {
    std::string text;
    bool first = true;
    const OrderedJson testing = ZConfigRepo::TestingConfigs();
    for (auto it = testing.begin(); it != testing.end(); ++it) {
      if (!first) text += "_";
      first = false;
      text += it.key();
      text += ":";
      text += ValueText(it.value());
    }
    gAbTestString = std::move(text);
  }
  return *gAbTestString;
}

void ZorvinConfig::ClearAbTestString() {
  std::lock_guard lock(Locker());
  gAbTestString.reset();
}

void ZorvinConfig::AddReader(std::type_index type, std::string name, Reader reader) {
  std::lock_guard lock(gReadersMutex);
  Readers().push_back({type, std::move(name), std::move(reader)});
}

void ZorvinConfig::ValidateAgainstRegistered(const OrderedJson& configs) {
  // Readers run on a copy, outside the non-recursive mutex, so one that registers another record
  // type does not deadlock.
  std::vector<RegisteredReader> readers;
  {
    std::lock_guard lock(gReadersMutex);
    readers = Readers();
  }
  for (const auto& reader : readers) {
    try {
      reader.read(configs);
    } catch (const std::exception& e) {
      // The first failing reader, in registration order, ends the check.
      throw ConfigTypeError(reader.name + ": " + e.what());
    }
  }
}

void ZorvinConfig::LogReadFailure(const std::type_info& type, const std::exception& e) {
  eng::Debug::LogError("Config record " + ::Zorvin::FullTypeName(type) + " falls back to its defaults: " + e.what());
}

// The registered readers stay: Register<T>() runs once per type, so a cleared list would not be
// refilled.
void ZorvinConfig::ResetForTests() {
  std::lock_guard lock(Locker());
  gAbTestString.reset();
  gUpdateFromNet.store(ExecState::NotStarted);
  Cache().Clear();
  OnUpdateFromNet().Clear();
}

}  // namespace Zorvin
