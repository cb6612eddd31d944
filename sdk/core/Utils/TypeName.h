// TypeName: readable C++ type names (demangled) for log lines and created object names.
// Depends on the standard library only.
#pragma once

#include <string>
#include <typeinfo>

namespace Zorvin {

/// Demangles a compiler type name (as given by std::type_info::name or std::type_index::name).
std::string DemangleTypeName(const char* mangled);
/// The demangled full name of a type, e.g. "Zorvin::ZDataPool". Any thread.
std::string FullTypeName(const std::type_info& type);
/// The name without namespaces or template arguments' namespaces, e.g. "ZDataPool". Any thread.
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
  return FullTypeName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
  return ShortTypeName(typeid(T));
}

}  // namespace Zorvin
