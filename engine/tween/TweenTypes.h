// TweenTypes: the small value types shared by tweens, sequences and the tween system.
// Depends on the standard library only.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace eng {

/// How a tween with several loops runs its next loop.
enum class LoopType {
  /// Every loop starts again from the start value.
  Restart,
  /// Loops alternate forwards and backwards (a loop count of 2 goes there and back once).
  Yoyo,
  /// Every loop continues from where the previous one ended, by the same change again.
  Incremental,
};

/// The frame phase in which a tween advances.
enum class UpdateType {
  /// With the other tweens and animators, after every Update and the frame's routines.
  Normal,
  /// After every LateUpdate (for values other code writes in Update or LateUpdate, e.g. UI fades).
  Late,
};

/// How an Euler-angle rotation tween gets from its start to its end angles.
enum class RotateMode {
  /// The shorter way on each axis (never more than 180 degrees per axis).
  Fast,
  /// Exactly the difference of the angles, so (0, 0, 720) turns twice.
  FastBeyond360,
};

/// An identifier a game can give tweens to find, complete or kill them later: a text, an integer or
/// an object address (e.g. the component that owns the tweens). An empty id matches nothing.
class TweenId {
 public:
  TweenId() = default;
  TweenId(const char* text) : _value(std::string(text ? text : "")) {}  // NOLINT: ids read as literals
  TweenId(std::string text) : _value(std::move(text)) {}                // NOLINT
  TweenId(std::string_view text) : _value(std::string(text)) {}         // NOLINT
  template <std::integral I>
  TweenId(I number) : _value(static_cast<std::int64_t>(number)) {}  // NOLINT
  template <class T>
  requires(!std::is_same_v<std::remove_cv_t<T>, char>) TweenId(const T* address)
      : _value(static_cast<const void*>(address)) {}  // NOLINT

  /// True when no id was given.
  bool empty() const { return std::holds_alternative<std::monostate>(_value); }
  bool operator==(const TweenId& other) const = default;
  /// Readable form for logs ("text", "#42" or "@0x...").
  std::string ToString() const;

 private:
  std::variant<std::monostate, std::string, std::int64_t, const void*> _value;
};

}  // namespace eng
