// Channel lines and failure splitting for the SDK log channels.
#include "sdk/core/Utils/ZorvinLog.h"

#include <fmt/format.h>

#include "sdk/core/Utils/ZExceptions.h"

namespace Zorvin::detail {

// Formats channel lines and splits a caught failure into the lines it stands for. WriteFailure
// rethrows the error to learn its kind, calls itself for inner failures, and hands the final text
// to WriteChannelLine.
void WriteChannelLine(eng::LogLevel level, const std::optional<std::string>& color, std::string_view text) {
  // A colour that is set but empty still takes the coloured format.
  if (color) {
    eng::Debug::Write(level, fmt::format("<color={0}> {1} </color>", *color, text));
  } else {
    eng::Debug::Write(level, text);
  }
}

void WriteFailure(eng::LogLevel level, const std::optional<std::string>& color, const std::exception_ptr& error) {
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const ZAggregateException& aggregate) {
      // An aggregate without inner failures writes nothing.
      for (const auto& inner : aggregate.innerExceptions) WriteFailure(level, color, inner);
      return;
    } catch (const ZInvocationException& wrapper) {
      // A wrapper without an inner failure is written with its own message.
      if (wrapper.innerException) {
        WriteFailure(level, color, wrapper.innerException);
        return;
      }
    } catch (...) {
    }
  }
  WriteChannelLine(level, color, ExceptionText(error));
}

}  // namespace Zorvin::detail
