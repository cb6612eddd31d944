// InputType: the on-screen buttons of a level, by the value the input script and the keyboard name.
// Depends on nothing.
#pragma once

#include <optional>
#include <string_view>

namespace Tavro {

/// The touch buttons of a level. The names double as the button names of eng::Input events
/// (ButtonDown/ButtonUp) and of the input script's press/release verbs.
enum class InputType { Jump = 0, MoveLeft = 1, MoveRight = 2, GoDown = 3, Shoot = 4, Punch = 5 };

/// Number of InputType values.
inline constexpr int kInputTypeCount = 6;

/// "Jump", "MoveLeft", ... for a value; "" for anything else.
std::string_view InputTypeName(InputType type);
/// The value for a name, or nothing when the name is not one of the six.
std::optional<InputType> InputTypeFromName(std::string_view name);

}  // namespace Tavro
