// ZExceptions: the SDK's own error types and helpers that turn any caught exception into text.
// Depends on the standard library only.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zorvin {

/// Base of the SDK's own errors. Any thread.
class ZSdkException : public std::runtime_error {
 public:
  explicit ZSdkException(const std::string& message) : std::runtime_error(message) {}
};

/// An error raised while running a sequence.
class SequenceException : public ZSdkException {
 public:
  explicit SequenceException(const std::string& message) : ZSdkException(message) {}
};

/// Stored by a plain Sequence when one of its steps failed: the sequence stops.
class SequenceCancelException : public SequenceException {
 public:
  /// The default message is "Sequence stopped on request".
  SequenceCancelException() : SequenceException(kDefaultMessage) {}
  explicit SequenceCancelException(const std::string& message) : SequenceException(message) {}
  static constexpr const char* kDefaultMessage = "Sequence stopped on request";
};

/// Several failures reported together; the log channels write each inner failure on its own line.
class ZAggregateException : public ZSdkException {
 public:
  explicit ZAggregateException(std::vector<std::exception_ptr> inner)
      : ZSdkException("One or more errors occurred."), innerExceptions(std::move(inner)) {}
  /// The failures in the order they happened.
  std::vector<std::exception_ptr> innerExceptions;
};

/// A failure thrown by code that the SDK called on a caller's behalf (a constructor made through the
/// type registry); the log channels report the inner failure instead of this wrapper.
class ZInvocationException : public ZSdkException {
 public:
  ZInvocationException(const std::string& message, std::exception_ptr inner)
      : ZSdkException(message), innerException(std::move(inner)) {}
  std::exception_ptr innerException;
};

/// Text of a caught exception: "<kind>: <what()>" (the kind is the demangled class name); "null"
/// for an empty pointer, "unknown exception" for throws of non-std types.
std::string ExceptionText(const std::exception_ptr& error);
/// The what() text of a caught exception without its kind (empty for an empty pointer).
std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace Zorvin
