// Demangling through the C++ ABI of g++ and clang.
#include "sdk/core/Utils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "sdk/core/Utils/ZExceptions.h"

namespace Zorvin {

// Turns compiler type names into readable text, and caught exceptions into text for the log.
// FullTypeName runs the demangler, ShortTypeName trims its result, and ExceptionText puts the full
// name in front of the message. When demangling fails, the input comes back unchanged, so callers
// still get a name.
std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with std::free.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

std::string FullTypeName(const std::type_info& type) { return DemangleTypeName(type.name()); }

std::string ShortTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  // Only the outermost name is cut: "A::B<C::D>" becomes "B<C::D>".
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // In "A::B<C::D>" the colons at index 1 move start to 3; the inner pair sits at depth 1 and is
    // passed over.
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

std::string ExceptionMessage(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string ExceptionText(const std::exception_ptr& error) {
  if (!error) return "null";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // typeid on the caught reference gives the class actually thrown, not std::exception.
    return FullTypeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace Zorvin
