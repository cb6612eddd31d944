// AnimatorController: reading and checking controller JSON, with errors that point at the spot.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/core/JsonLimits.h"
#include "engine/res/AssetError.h"
#include "engine/res/FieldTraits.h"

namespace eng {

// Hashes names and turns controller JSON into a checked AnimatorController in which names are
// resolved to indices. LoadFile reads the text and passes it to Parse, which builds the JSON tree
// and gives it to the reader. The reader takes parameters first, then layers, and within a layer
// states before transitions, because each step looks up names that earlier steps have stored. The
// first problem throws an AssetError naming the file and the spot, so a half-filled controller is
// never returned.
int AnimatorHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  // Going through unsigned char keeps bytes above 127 from being sign-extended where char is
  // signed; otherwise the same non-ASCII name could hash differently per platform.
  for (unsigned char c : name) {
    h ^= c;
    // Unsigned arithmetic wraps modulo 2^32 by definition, whereas overflow in a signed int would
    // be undefined.
    h *= 16777619u;
  }
  // Keeps 0 free for non-empty names, so ReadState can use a tag hash of 0 to mean "no tag".
  if (h == 0 && !name.empty()) h = 1;
  return static_cast<int>(h);
}

// Takes either a short-name or a full-path hash, since ReadLayer stores both as keys to the same
// index. Returns -1 when neither matches.
int AnimatorLayerDef::FindState(int hash) const {
  auto it = stateByHash.find(hash);
  return it == stateByHash.end() ? -1 : it->second;
}

// Returns an index into the parameter list, or -1. While a file is being read it sees only the
// parameters stored so far, which is what the duplicate check in ReadParameter relies on.
int AnimatorController::FindParameter(int hash) const {
  auto it = _parameterByHash.find(hash);
  return it == _parameterByHash.end() ? -1 : it->second;
}

namespace {

// Reserved as a transition source. ReadState refuses it as a state name, so "from" can't be
// ambiguous.
constexpr const char* kAnyState = "Any State";

using Json = nlohmann::json;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A short view of a bad value for error texts.
std::string Shown(const Json& v) {
  std::string s = v.dump();
  // A dump of 41 characters or more is cut to 37 plus three dots, 40 in all; one of exactly 40
  // stays whole.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

}  // namespace

/// Walks the JSON tree; every error carries the file and where in the controller it happened.
class AnimatorControllerReader {
 public:
  explicit AnimatorControllerReader(const std::string& source) : _file(source) {}

  std::shared_ptr<const AnimatorController> Read(const Json& root) {
    auto c = std::make_shared<AnimatorController>();
    c->_source = _file;
    _where = "";
    if (!root.is_object()) Fail("", "expected a JSON object at the top, got " + Shown(root));
    CheckKeys(root, {"name", "parameters", "layers"});
    // An unnamed controller takes its file's name without folder and extension.
    c->_name = String(root, "name", BaseName(_file));
    if (root.contains("parameters")) {
      const Json& ps = Array(root, "parameters");
      for (std::size_t i = 0; i < ps.size(); ++i) ReadParameter(*c, ps[i], i);
    }
    // Stays null when the key is absent, so the test below must check the pointer before asking
    // whether the list is empty.
    const Json* layers = root.contains("layers") ? &Array(root, "layers") : nullptr;
    if (!layers || layers->empty()) Fail("layers", "expected at least one layer");
    for (std::size_t i = 0; i < layers->size(); ++i) c->_layers.push_back(ReadLayer(*c, (*layers)[i], i));
    return c;
  }

 private:
  // Reports whatever _where holds at the moment of the throw, so each reading step has to set
  // _where before its first check. Being noreturn, it lets callers use the checked value straight
  // afterwards without an else branch.
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw AssetError(_file, _where, field, problem);
  }

  static std::string BaseName(const std::string& path) {
    // With no separator the whole path is kept. Only the last dot counts: "anim/Boss.v2.json"
    // gives "Boss.v2".
    std::string base = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    const auto dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
  }

  // Rejecting unknown keys turns a misspelt optional field into an error; otherwise its default
  // would be used silently.
  void CheckKeys(const Json& obj, std::initializer_list<const char*> allowed) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
        std::string list;
        for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
        Fail(it.key(), "unknown field; expected one of: " + list);
      }
    }
  }

  // The key must exist, so callers test contains first: at() would throw a JSON exception, and
  // Parse does not translate those once reading has begun. The result refers into the tree and is
  // valid only as long as the tree is.
  const Json& Array(const Json& obj, const char* key) const {
    const Json& v = obj.at(key);
    if (!v.is_array()) Fail(key, "expected a list, got " + Shown(v));
    return v;
  }

  // The fallback applies only to an absent key. A key that is present with another type, null
  // included, is an error, and with `required` set an absent key is one too.
  std::string String(const Json& obj, const char* key, const std::string& fallback, bool required = false) const {
    if (!obj.contains(key)) {
      if (required) Fail(key, "missing; expected a text");
      return fallback;
    }
    const Json& v = obj.at(key);
    if (!v.is_string()) Fail(key, "expected a text, got " + Shown(v));
    return v.get<std::string>();
  }

  float Number(const Json& obj, const char* key, float fallback) const {
    if (!obj.contains(key)) return fallback;
    const Json& v = obj.at(key);
    if (!v.is_number()) Fail(key, "expected a number, got " + Shown(v));
    const double d = v.get<double>();
    // The range is tested on the double, before narrowing to float.
    if (!std::isfinite(d) || std::fabs(d) > kMaxAssetNumber)
      Fail(key, "expected a finite number within -1000000..1000000, got " + Shown(v));
    return static_cast<float>(d);
  }

  bool Bool(const Json& obj, const char* key, bool fallback) const {
    if (!obj.contains(key)) return fallback;
    const Json& v = obj.at(key);
    if (!v.is_boolean()) Fail(key, "expected true or false, got " + Shown(v));
    return v.get<bool>();
  }

  void ReadParameter(AnimatorController& c, const Json& p, std::size_t index) {
    // The index identifies the entry until its name has been read; from then on errors quote the
    // name.
    _where = "parameter " + std::to_string(index);
    if (!p.is_object()) Fail("", "expected an object {\"name\", \"type\", \"default\"}, got " + Shown(p));
    CheckKeys(p, {"name", "type", "default"});
    AnimatorParameterDef def;
    def.name = String(p, "name", "", true);
    if (def.name.empty()) Fail("name", "expected a non-empty text");
    _where = "parameter " + Quote(def.name);
    def.nameHash = AnimatorHash(def.name);
    const std::string type = String(p, "type", "", true);
    if (type == "float") {
      def.type = AnimatorParameterType::Float;
      def.defaultFloat = Number(p, "default", 0.0f);
    } else if (type == "int") {
      def.type = AnimatorParameterType::Int;
      // This check has to precede value(), which would quietly cut 2.5 down to 2. A default
      // written as 1.0 is refused as well, because the JSON library stores it as a floating-point
      // number.
      if (p.contains("default") && !p.at("default").is_number_integer())
        Fail("default", "expected an integer, got " + Shown(p.at("default")));
      def.defaultInt = p.value("default", 0);
    } else if (type == "bool" || type == "trigger") {
      def.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      def.defaultBool = Bool(p, "default", false);
    } else {
      Fail("type", "expected \"float\", \"int\", \"bool\" or \"trigger\", got " + Shown(p.at("type")));
    }
    // Parameters are compared by hash, the key used for lookups, so two names sharing a hash could
    // not both be declared.
    if (c.FindParameter(def.nameHash) >= 0) Fail("name", "declared twice");
    // The size before the push is the index the new parameter is about to get, so this line must
    // stay ahead of push_back.
    c._parameterByHash[def.nameHash] = static_cast<int>(c._parameters.size());
    c._parameters.push_back(std::move(def));
  }

  // Reads states, then the default state, then transitions. The last two name states of this
  // layer, so the state list has to be complete before them, which also lets a transition refer to
  // a state listed anywhere in the layer.
  AnimatorLayerDef ReadLayer(const AnimatorController& c, const Json& l, std::size_t index) {
    _where = "layer " + std::to_string(index);
    if (!l.is_object()) Fail("", "expected an object, got " + Shown(l));
    CheckKeys(l, {"name", "weight", "defaultState", "states", "transitions"});
    AnimatorLayerDef layer;
    // Unnamed layers are numbered by position: the first becomes "Base Layer", the second "Layer
    // 1".
    layer.name = String(l, "name", index == 0 ? "Base Layer" : "Layer " + std::to_string(index));
    _where = "layer " + Quote(layer.name);
    layer.weight = Number(l, "weight", 1.0f);
    if (!l.contains("states")) Fail("states", "missing; expected a list of states");
    const Json& states = Array(l, "states");
    if (states.empty()) Fail("states", "expected at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
      AnimatorStateDef s = ReadState(c, layer.name, states[i], i);
      if (layer.stateByHash.count(s.shortNameHash)) Fail("name", "state declared twice in this layer");
      // Both keys lead to one index: state "Run" in "Base Layer" is found as "Run" and as "Base
      // Layer.Run".
      layer.stateByHash[s.shortNameHash] = static_cast<int>(layer.states.size());
      layer.stateByHash[s.fullPathHash] = static_cast<int>(layer.states.size());
      layer.states.push_back(std::move(s));
    }
    // ReadState left _where pointing at the last state, so it is set back for the layer's own
    // checks.
    _where = "layer " + Quote(layer.name);
    if (l.contains("defaultState")) {
      const std::string name = String(l, "defaultState", "");
      layer.defaultState = layer.FindState(AnimatorHash(name));
      if (layer.defaultState < 0) Fail("defaultState", "no state named " + Quote(name) + " in this layer");
    }
    // Gives each state a list, empty if nothing leaves it, so that the indexing by t.from below
    // stays in range.
    layer.stateTransitions.resize(layer.states.size());
    if (l.contains("transitions")) {
      const Json& ts = Array(l, "transitions");
      for (std::size_t i = 0; i < ts.size(); ++i) {
        AnimatorTransitionDef t = ReadTransition(c, layer, ts[i], i);
        // The lists hold indices into layer.transitions, which stay valid while that vector grows,
        // and they keep file order. With Idle to Run, Any State to Hit and Idle to Jump, Idle's
        // list is 0, 2 and the any-state list is 1.
        const int at = static_cast<int>(layer.transitions.size());
        if (t.from < 0) {
          layer.anyStateTransitions.push_back(at);
        } else {
          layer.stateTransitions[static_cast<std::size_t>(t.from)].push_back(at);
        }
        layer.transitions.push_back(std::move(t));
      }
    }
    return layer;
  }

  AnimatorStateDef ReadState(const AnimatorController& c, const std::string& layerName, const Json& s,
                             std::size_t index) {
    _where = "layer " + Quote(layerName) + " state " + std::to_string(index);
    if (!s.is_object()) Fail("", "expected an object, got " + Shown(s));
    AnimatorStateDef state;
    state.name = String(s, "name", "", true);
    if (state.name.empty() || state.name == kAnyState)
      Fail("name", "expected a non-empty state name other than \"Any State\"");
    // Set before the key check so that an unknown field is reported against the state's name, not
    // its index.
    _where = "state " + Quote(state.name) + " (layer " + Quote(layerName) + ")";
    CheckKeys(s, {"name", "tag", "clip", "length", "speed", "speedParameter", "loop", "frames", "hooks"});
    state.shortNameHash = AnimatorHash(state.name);
    state.fullPathHash = AnimatorHash(layerName + "." + state.name);
    state.tag = String(s, "tag", "");
    state.tagHash = state.tag.empty() ? 0 : AnimatorHash(state.tag);
    state.clip = String(s, "clip", "");
    state.length = Number(s, "length", 1.0f);
    // Tested after narrowing to float, so a positive number too small for a float, which becomes
    // 0, is refused too.
    if (!(state.length > 0.0f)) Fail("length", "expected a clip length in seconds greater than 0");
    state.speed = Number(s, "speed", 1.0f);
    if (s.contains("speedParameter")) {
      const std::string p = String(s, "speedParameter", "");
      // Stored as an index into the controller's parameters, which is why they are read before any
      // layer. It must be a float parameter.
      state.speedParameter = c.FindParameter(AnimatorHash(p));
      if (state.speedParameter < 0) Fail("speedParameter", "no parameter named " + Quote(p) + " is declared");
      if (c.parameters()[static_cast<std::size_t>(state.speedParameter)].type != AnimatorParameterType::Float)
        Fail("speedParameter", "expected a float parameter, " + Quote(p) + " is not one");
    }
    state.loop = Bool(s, "loop", true);
    if (s.contains("frames")) {
      for (const Json& f : Array(s, "frames")) {
        if (!f.is_string()) Fail("frames", "expected a list of sprite names, got an entry " + Shown(f));
        state.frames.push_back(f.get<std::string>());
      }
    }
    if (s.contains("hooks")) {
      for (const Json& h : Array(s, "hooks")) {
        AnimatorHookDef hook;
        // A plain string is shorthand for an object with only "class". In the object form the
        // remaining keys are kept as raw JSON: {"class": "Steps", "volume": 0.5} gives class name
        // "Steps" and one field, "volume". Here the class name only has to be non-empty.
        if (h.is_string()) {
          hook.className = h.get<std::string>();
        } else if (h.is_object() && h.contains("class") && h.at("class").is_string()) {
          hook.className = h.at("class").get<std::string>();
          for (auto it = h.begin(); it != h.end(); ++it)
            if (it.key() != "class") hook.fields[it.key()] = it.value();
        } else {
          Fail("hooks", "expected a hook class name or {\"class\": name, fields...}, got " + Shown(h));
        }
        if (hook.className.empty()) Fail("hooks", "expected a non-empty hook class name");
        state.hooks.push_back(std::move(hook));
      }
    }
    return state;
  }

  // Resolves both ends to state indices of the given layer, so a transition can't lead into
  // another layer.
  AnimatorTransitionDef ReadTransition(const AnimatorController& c, const AnimatorLayerDef& layer, const Json& t,
                                       std::size_t index) {
    _where = "layer " + Quote(layer.name) + " transition " + std::to_string(index);
    if (!t.is_object()) Fail("", "expected an object, got " + Shown(t));
    CheckKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                  "canTransitionToSelf"});
    AnimatorTransitionDef tr;
    const std::string from = String(t, "from", "", true);
    const std::string to = String(t, "to", "", true);
    _where += " (" + from + " -> " + to + ")";
    if (from == kAnyState) {
      // A negative source is how ReadLayer recognises a transition for the any-state list. "Any
      // State" works only as a source; as a target it finds no state and fails.
      tr.from = -1;
    } else {
      tr.from = layer.FindState(AnimatorHash(from));
      if (tr.from < 0) Fail("from", "no state named " + Quote(from) + " in this layer (or \"Any State\")");
    }
    tr.to = layer.FindState(AnimatorHash(to));
    if (tr.to < 0) Fail("to", "no state named " + Quote(to) + " in this layer");
    tr.hasExitTime = Bool(t, "hasExitTime", false);
    tr.exitTime = Number(t, "exitTime", 1.0f);
    if (tr.exitTime < 0.0f) Fail("exitTime", "expected a normalised time of 0 or more");
    tr.duration = Number(t, "duration", 0.0f);
    if (tr.duration < 0.0f) Fail("duration", "expected a duration of 0 or more");
    tr.fixedDuration = Bool(t, "fixedDuration", true);
    tr.offset = Number(t, "offset", 0.0f);
    tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", false);
    if (t.contains("conditions")) {
      const Json& cs = Array(t, "conditions");
      for (std::size_t i = 0; i < cs.size(); ++i) tr.conditions.push_back(ReadCondition(c, cs[i], i));
    }
    // With neither a condition nor an exit time, the transition would have nothing to wait for.
    if (tr.conditions.empty() && !tr.hasExitTime)
      Fail("conditions", "a transition without an exit time needs at least one condition");
    return tr;
  }

  AnimatorConditionDef ReadCondition(const AnimatorController& c, const Json& j, std::size_t index) {
    // _where still names the transition, so the position goes into the field, as in
    // "conditions[2].mode". CheckKeys would report the bare key without it, hence the separate
    // loop below.
    const std::string field = "conditions[" + std::to_string(index) + "]";
    if (!j.is_object()) Fail(field, "expected {\"parameter\", \"mode\", \"threshold\"}, got " + Shown(j));
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "parameter" && it.key() != "mode" && it.key() != "threshold")
        Fail(field + "." + it.key(), "unknown field; expected one of: parameter, mode, threshold");
    if (!j.contains("parameter") || !j.at("parameter").is_string())
      Fail(field + ".parameter", "expected a parameter name");
    if (!j.contains("mode") || !j.at("mode").is_string())
      Fail(field + ".mode", "expected one of If, IfNot, Greater, Less, Equals, NotEqual");
    const std::string name = j.at("parameter").get<std::string>();
    const std::string mode = j.at("mode").get<std::string>();
    AnimatorConditionDef cond;
    cond.parameter = c.FindParameter(AnimatorHash(name));
    if (cond.parameter < 0) Fail(field + ".parameter", "no parameter named " + Quote(name) + " is declared");
    // The parameter's type decides which modes are allowed: If and IfNot for bools and triggers,
    // Greater and Less for floats and ints, Equals and NotEqual for ints alone. Equals on a float
    // parameter is therefore an error.
    const AnimatorParameterType type = c.parameters()[static_cast<std::size_t>(cond.parameter)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool number = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    if (mode == "If" || mode == "IfNot") {
      if (!flag) Fail(field + ".mode", mode + " needs a bool or trigger parameter; " + Quote(name) + " is a number");
      cond.mode = mode == "If" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
    } else if (mode == "Greater" || mode == "Less") {
      if (!number) Fail(field + ".mode", mode + " needs a float or int parameter; " + Quote(name) + " is not one");
      cond.mode = mode == "Greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
    } else if (mode == "Equals" || mode == "NotEqual") {
      if (type != AnimatorParameterType::Int)
        Fail(field + ".mode", mode + " needs an int parameter; " + Quote(name) + " is not one");
      cond.mode = mode == "Equals" ? AnimatorConditionMode::Equals : AnimatorConditionMode::NotEqual;
    } else {
      Fail(field + ".mode", "expected one of If, IfNot, Greater, Less, Equals, NotEqual, got " + Quote(mode));
    }
    // Number parameters must have a threshold; for bools and triggers it isn't read.
    if (number) {
      if (!j.contains("threshold") || !j.at("threshold").is_number())
        Fail(field + ".threshold", "expected a number to compare " + Quote(name) + " with");
      const double t = j.at("threshold").get<double>();
      if (!std::isfinite(t) || std::fabs(t) > kMaxAssetNumber)
        Fail(field + ".threshold",
             "expected a finite number within -1000000..1000000, got " + Shown(j.at("threshold")));
      // Int parameters get a float threshold too. Whole numbers up to the million named in the
      // message fit a float exactly, so none is rounded.
      cond.threshold = static_cast<float>(t);
    }
    return cond;
  }

  std::string _file;
  // Where reading currently stands, for error texts. It is overwritten as the reader moves on, so
  // it describes only the latest entry.
  std::string _where;
};

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& source) {
  Json root;
  // Only the parsing is guarded: limit and syntax errors become AssetErrors carrying the source,
  // while those thrown later by the reader already have their place and pass through unchanged.
  try {
    root = ParseBoundedJson<Json>(text);
  } catch (const JsonLimitError& e) {
    throw AssetError(source, "", "", e.what());
  } catch (const Json::exception& e) {
    throw AssetError(source, "", "", std::string("not valid JSON: ") + e.what());
  }
  return AnimatorControllerReader(source).Read(root);
}

// An unreadable file and one that breaks the text limits both end as an AssetError with the path.
// The path also serves as the source for Parse, and so as the origin of the fallback name. Unlike
// the resource loader, this sets no resource path.
std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path) {
  std::optional<std::string> text;
  try {
    text = ReadBoundedText(path);
  } catch (const JsonLimitError& e) {
    throw AssetError(path, "", "", e.what());
  }
  if (!text) throw AssetError(path, "", "", "cannot be read");
  return Parse(*text, path);
}

}  // namespace eng
