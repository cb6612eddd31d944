// AnimatorController: a state machine read from JSON (parameters, layers, states, transitions, hooks),
// shared read-only by every animator that plays it. Depends on nlohmann-json and engine/res AssetError.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

/// The stable hash of a parameter or state name (32-bit FNV-1a as a signed int); never 0 for a
/// non-empty name. Any thread.
int AnimatorHash(std::string_view name);

/// The kinds of animator parameter.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A declared parameter with its default value.
struct AnimatorParameterDef {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// How a condition compares its parameter.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One condition of a transition: parameter `parameter` (index into the controller's parameters).
struct AnimatorConditionDef {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

/// A hook attached to a state: its registered class name and its extra fields.
struct AnimatorHookDef {
  std::string className;
  nlohmann::json fields = nlohmann::json::object();
};

/// One state of a layer.
struct AnimatorStateDef {
  std::string name;
  int shortNameHash = 0;
  /// Hash of "<layer name>.<state name>".
  int fullPathHash = 0;
  std::string tag;
  int tagHash = 0;
  /// Name of the clip the state plays (for the renderer and dumps).
  std::string clip;
  /// Length of one loop of the clip at speed 1, seconds (> 0).
  float length = 1.0f;
  /// Playback speed factor.
  float speed = 1.0f;
  /// Index of the float parameter that also multiplies the speed, or -1.
  int speedParameter = -1;
  bool loop = true;
  /// Sprite frames shown over one loop, in order (may be empty).
  std::vector<std::string> frames;
  std::vector<AnimatorHookDef> hooks;
};

/// A transition from a state (or from any state) to a state.
struct AnimatorTransitionDef {
  /// Source state index, or -1 for "Any State".
  int from = -1;
  int to = 0;
  std::vector<AnimatorConditionDef> conditions;
  bool hasExitTime = false;
  /// Normalised time of the source state at which the transition may fire (below 1: in every loop).
  float exitTime = 1.0f;
  /// Length of the transition: seconds when fixedDuration, else a fraction of the source state's length.
  float duration = 0.0f;
  bool fixedDuration = true;
  /// Normalised time at which the destination starts.
  float offset = 0.0f;
  /// For "Any State" transitions: whether it may fire while the destination is already current.
  bool canTransitionToSelf = false;
};

/// One layer: its states, transitions and default state.
struct AnimatorLayerDef {
  std::string name;
  float weight = 1.0f;
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;
  /// Indices into `transitions`: the "Any State" ones, then per source state, each in file order.
  std::vector<int> anyStateTransitions;
  std::vector<std::vector<int>> stateTransitions;
  /// State index by short-name hash and by full-path hash.
  std::unordered_map<int, int> stateByHash;

  /// The state index for a short-name or full-path hash, or -1.
  int FindState(int hash) const;
};

/// A controller: parameters and layers, as read from its file (format in docs/animator.md).
/// Immutable once loaded; share it between animators. Main thread for loading, any thread for reading.
class AnimatorController {
 public:
  /// Parses controller JSON. `source` names the file in errors. Throws AssetError naming the file,
  /// the layer/state/transition and the field, and what was expected.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view text, const std::string& source);
  /// Reads and parses a controller file. Throws AssetError (also when the file cannot be read).
  static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path);

  /// The controller's name ("name" in the file, else the file name).
  const std::string& name() const { return _name; }
  /// The file (or source name) it was read from.
  const std::string& source() const { return _source; }
  const std::vector<AnimatorParameterDef>& parameters() const { return _parameters; }
  const std::vector<AnimatorLayerDef>& layers() const { return _layers; }
  /// The parameter index for a name hash, or -1.
  int FindParameter(int hash) const;
  /// The resource path it was loaded by ("Anim/Player"), or empty when loaded from a file or text.
  const std::string& resourcePath() const { return _resourcePath; }
  /// Set once by the resource loader, before the controller is shared.
  void SetResourcePath(std::string path) { _resourcePath = std::move(path); }

 private:
  friend class AnimatorControllerReader;
  std::string _name;
  std::string _source;
  std::string _resourcePath;
  std::vector<AnimatorParameterDef> _parameters;
  std::unordered_map<int, int> _parameterByHash;
  std::vector<AnimatorLayerDef> _layers;
};

}  // namespace eng
