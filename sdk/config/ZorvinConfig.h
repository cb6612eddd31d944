// ZorvinConfig: base of the typed remote-config records. A subclass declares public fields whose
// names are config keys (initial values are the defaults) and lists them once with
// ZORVIN_CONFIG_FIELDS; Instance<T>() gives the cached record filled from the stored config.
// Depends on sdk/core (ZConcurrentDict, ExecState, logs) and ZConfigRepo.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "sdk/config/ConfigJson.h"
#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZConfigRepo.h"

namespace Zorvin {

/// Base of typed config records. Records are read by field name from ZConfigRepo::Configs(): each
/// listed field takes the value of the key with its exact name, keys the record does not list are
/// ignored, and fields without a key keep their defaults.
class ZorvinConfig {
 public:
  virtual ~ZorvinConfig() = default;

  /// Fills the listed fields from a config object; throws ConfigTypeError naming the key when a
  /// value has the wrong type (fields may then be partly filled: callers discard the record).
  virtual void ReadFields(const OrderedJson& configs) = 0;
  /// The listed fields as a JSON object, in declaration order.
  virtual OrderedJson FieldsToJson() const = 0;

  /// The cached record of type T, made from the stored config on first use and again after each
  /// successful download. Any thread. T needs a public parameterless constructor.
  template <class T>
  static std::shared_ptr<T> Instance();
  /// A new record of type T read from ZConfigRepo::Configs(); on a value of the wrong type the error
  /// goes to the engine's error log and a record with all defaults is given back. Any thread.
  template <class T>
  static std::shared_ptr<T> CreateInstance();
  /// Registers T so that a downloaded config is checked against it before it is taken (a config
  /// that T cannot read is refused as a whole). Instance<T>() registers T too. Any thread.
  template <class T>
  static void Register();

  /// Throws ConfigTypeError (naming the record type and the key) when a registered record type
  /// cannot read `configs`. Any thread.
  static void ValidateAgainstRegistered(const OrderedJson& configs);

  /// The running A/B test's name from the stored config, or none. Any thread.
  static std::optional<std::string> RunningAbTesting();
  /// The A/B string: for each testing config in order, key ":" value (null as empty, texts
  /// unquoted, booleans True/False, numbers in their shortest exact form, objects and arrays as
  /// JSON), joined by "_". Built under Locker() on first use and cached until the next download.
  static std::string AbTestingString();
  /// The textual form of one config value used in the A/B string.
  static std::string ValueText(const OrderedJson& value);

  /// The lock that serialises config state changes, the storage of a new response, the cache
  /// clearing and the building of the A/B string. Re-entrant.
  static std::recursive_mutex& Locker();
  /// The cached records by record type.
  static ZConcurrentDict<std::type_index, std::shared_ptr<ZorvinConfig>>& Cache();
  /// State of this process's download: NotStarted, Processing, Succeed or Failed.
  static ExecState UpdateFromNet();
  static void SetUpdateFromNet(ExecState state);
  /// Forgets the cached A/B string (under Locker(), after a download).
  static void ClearAbTestString();
  /// Raised on the main thread after a successful download. Main thread only.
  static ConfigEvent& OnUpdateFromNet();

  /// Back to the process's initial state: no cached records or A/B string, NotStarted, no
  /// subscribers (tests).
  static void ResetForTests();

 private:
  using Reader = std::function<void(const OrderedJson&)>;
  static void AddReader(std::type_index type, std::string name, Reader reader);
  static void LogReadFailure(const std::type_info& type, const std::exception& e);
};

template <class T>
std::shared_ptr<T> ZorvinConfig::CreateInstance() {
  static_assert(std::is_base_of_v<ZorvinConfig, T>, "config records derive from ZorvinConfig");
  auto record = std::make_shared<T>();
  try {
    record->ReadFields(ZConfigRepo::Configs());
  } catch (const std::exception& e) {
    LogReadFailure(typeid(T), e);
    return std::make_shared<T>();
  }
  return record;
}

template <class T>
void ZorvinConfig::Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    AddReader(std::type_index(typeid(T)), ::Zorvin::FullTypeName(typeid(T)), [](const OrderedJson& configs) {
      T probe;
      probe.ReadFields(configs);
    });
  });
}

template <class T>
std::shared_ptr<T> ZorvinConfig::Instance() {
  Register<T>();
  // A cached record is handed out by a plain read: records are read from every thread for every
  // analytics message, and the key lock would make them queue on one hot key.
  std::shared_ptr<ZorvinConfig> cached;
  if (Cache().TryGetValue(std::type_index(typeid(T)), cached) && cached) return std::static_pointer_cast<T>(cached);
  auto made =
      Cache().Compute(std::type_index(typeid(T)),
                      [](bool present, std::shared_ptr<ZorvinConfig> existing) -> std::shared_ptr<ZorvinConfig> {
                        return present && existing ? existing : CreateInstance<T>();
                      });
  return std::static_pointer_cast<T>(made);
}

}  // namespace Zorvin

#define ZORVIN_CONFIG_READ_FIELD_(field) ::Zorvin::ConfigJson::ReadMember(configs, #field, this->field);
#define ZORVIN_CONFIG_WRITE_FIELD_(field) out[#field] = ::Zorvin::ConfigJson::Write(this->field);

/// Lists the public fields of a ZorvinConfig subclass that are read by name from the config map,
/// e.g. `ZORVIN_CONFIG_FIELDS(zCoreAnalyticShouldNotSendLogToServer, zCoreBatchSize)` inside the class.
#define ZORVIN_CONFIG_FIELDS(...)                                                      \
  void ReadFields(const ::Zorvin::OrderedJson& configs) override {                     \
    if (!configs.is_object()) return;                                                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZORVIN_CONFIG_READ_FIELD_, __VA_ARGS__))  \
  }                                                                                    \
  ::Zorvin::OrderedJson FieldsToJson() const override {                                \
    ::Zorvin::OrderedJson out = ::Zorvin::OrderedJson::object();                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZORVIN_CONFIG_WRITE_FIELD_, __VA_ARGS__)) \
    return out;                                                                        \
  }
