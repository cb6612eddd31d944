// ZorvinLog: the SDK's log channels on the engine's debug log (core and analytics, each with a colour).
// Depends on engine/core Debug and ZSingleton.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "sdk/core/Utils/ZSingleton.h"

namespace Zorvin {

namespace detail {
/// Writes one channel line: "<color={0}> {1} </color>" when `color` is set, else the text unchanged.
void WriteChannelLine(eng::LogLevel level, const std::optional<std::string>& color, std::string_view text);
/// Writes a failure: aggregates are split into one call per inner failure, invocation wrappers are
/// replaced by their inner failure, then the text is written with `write`.
void WriteFailure(eng::LogLevel level, const std::optional<std::string>& color, const std::exception_ptr& error);
}  // namespace detail

/// A log channel. T derives from ZorvinLog<T> and gives its colour. Any thread (the engine's debug
/// log is thread-safe).
template <class T>
class ZorvinLog : public ZSingleton<T> {
 public:
  virtual ~ZorvinLog() = default;

  /// An information line (coloured when the channel has a colour, else the text unchanged).
  void Info(std::string_view value) const { detail::WriteChannelLine(eng::LogLevel::Info, GetColor(), value); }
  void Info(const std::exception_ptr& error) const;
  /// A warning line; failures are split and unwrapped first (see detail::WriteFailure).
  void Warning(std::string_view value) const { detail::WriteChannelLine(eng::LogLevel::Warning, GetColor(), value); }
  void Warning(const std::exception_ptr& error) const {
    detail::WriteFailure(eng::LogLevel::Warning, GetColor(), error);
  }
  /// An error line, always in the coloured format (with the channel's colour, or none when unset).
  void Error(std::string_view value) const {
    detail::WriteChannelLine(eng::LogLevel::Error, GetColor().value_or(std::string{}), value);
  }
  void Error(const std::exception_ptr& error) const {
    detail::WriteFailure(eng::LogLevel::Error, GetColor().value_or(std::string{}), error);
  }
  /// The channel's colour ("#rrggbb"), or none for plain lines.
  virtual std::optional<std::string> GetColor() const { return std::nullopt; }
};

/// The SDK core's channel (colour "#ecbd77").
class CoreLogger : public ZorvinLog<CoreLogger> {
 public:
  std::optional<std::string> GetColor() const override { return std::string(kColor); }
  static constexpr const char* kColor = "#ecbd77";
};

/// The analytics channel (colour "#35adcf").
class AnalyticLogger : public ZorvinLog<AnalyticLogger> {
 public:
  std::optional<std::string> GetColor() const override { return std::string(kColor); }
  static constexpr const char* kColor = "#35adcf";
};

template <class T>
void ZorvinLog<T>::Info(const std::exception_ptr& error) const {
  detail::WriteFailure(eng::LogLevel::Info, GetColor(), error);
}

}  // namespace Zorvin
