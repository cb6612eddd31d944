// AnimatorStateInfo: what an animator reports about the state it plays on a layer.
// Depends on AnimatorController (hashing).
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace eng {

/// A snapshot of one state of a layer: the current one, or the one being transitioned into.
/// Empty (all zero, no name) when there is no such state.
struct AnimatorStateInfo {
  /// The state's short name.
  std::string name;
  /// Hash of the short name (Animator::StringToHash).
  int shortNameHash = 0;
  /// Hash of "<layer name>.<state name>".
  int fullPathHash = 0;
  /// Hash of the state's tag (0 without one).
  int tagHash = 0;
  /// Integer part: completed loops; fraction: progress in the current loop. Keeps growing past 1 for
  /// states that do not loop.
  float normalizedTime = 0.0f;
  /// Length of one loop at speed 1, seconds.
  float length = 0.0f;
  /// The state's own speed factor.
  float speed = 0.0f;
  /// The value of the state's speed parameter (1 without one).
  float speedMultiplier = 1.0f;
  /// Whether the state loops.
  bool loop = false;

  /// True for the state named `stateName` (short name or "<layer>.<state>").
  bool IsName(std::string_view stateName) const {
    const int h = AnimatorHash(stateName);
    return h != 0 && (h == shortNameHash || h == fullPathHash);
  }
  /// True when the state carries tag `tag`.
  bool IsTag(std::string_view tag) const { return tagHash != 0 && AnimatorHash(tag) == tagHash; }
};

}  // namespace eng
