// InputBindings: defaults and the remapping file.
#include "app/sdl/InputBindings.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace Tavro::Desktop {
namespace {

// Produces the maps from key name and pad button name to action, from built-in defaults and an
// optional JSON file. LoadFile changes only the entries the file names: an action sets a binding,
// null removes it. Bad content ends in a BindingsError, so a caller gets a complete set or none.
// This list feeds both ParseAction and ActionNames, so a new action must be added here and in
// ActionName to be usable in a file.
constexpr BindAction kAll[] = {BindAction::MoveLeft,     BindAction::MoveRight, BindAction::Jump,
                               BindAction::GoDown,       BindAction::Shoot,     BindAction::Punch,
                               BindAction::ShootOrPunch, BindAction::Back,      BindAction::Pause};

// Being [[noreturn]] lets ParseAction end on this call without a return value.
[[noreturn]] void Fail(const std::string& file, const std::string& key, const std::string& expected) {
  throw BindingsError(file + ": " + key + ": " + expected);
}

// The match is exact, so "jump" is rejected where "Jump" is accepted. Null does not reach this
// point, because LoadFile handles it as an unbind first.
BindAction ParseAction(const nlohmann::json& v, const std::string& file, const std::string& key) {
  if (v.is_string())
    for (BindAction a : kAll)
      if (v.get<std::string>() == ActionName(a)) return a;
  Fail(file, key, "expected one of " + ActionNames() + " (or null to unbind)");
}

}  // namespace

const char* ActionName(BindAction a) {
  switch (a) {
    case BindAction::MoveLeft:
      return "MoveLeft";
    case BindAction::MoveRight:
      return "MoveRight";
    case BindAction::Jump:
      return "Jump";
    case BindAction::GoDown:
      return "GoDown";
    case BindAction::Shoot:
      return "Shoot";
    case BindAction::Punch:
      return "Punch";
    case BindAction::ShootOrPunch:
      return "ShootOrPunch";
    case BindAction::Back:
      return "Back";
    case BindAction::Pause:
      return "Pause";
  }
  // Reached only for a value outside the listed actions.
  return "?";
}

std::string ActionNames() {
  std::string s;
  for (BindAction a : kAll) s += (s.empty() ? "" : ", ") + std::string(ActionName(a));
  return s;
}

InputBindings InputBindings::Defaults() {
  InputBindings b;
  // Keys must be spelled as SDL_GetKeyName returns them, since LoadFile replaces and erases
  // entries under that spelling.
  b.keys = {{"Left", BindAction::MoveLeft}, {"A", BindAction::MoveLeft},     {"Right", BindAction::MoveRight},
            {"D", BindAction::MoveRight},   {"Space", BindAction::Jump},     {"W", BindAction::Jump},
            {"Up", BindAction::Jump},       {"X", BindAction::ShootOrPunch}, {"S", BindAction::GoDown},
            {"Down", BindAction::GoDown},   {"Escape", BindAction::Back},    {"AC Back", BindAction::Back},
            {"P", BindAction::Pause}};
  b.pad = {{"dpleft", BindAction::MoveLeft}, {"dpright", BindAction::MoveRight},
           {"a", BindAction::Jump},          {"dpup", BindAction::Jump},
           {"dpdown", BindAction::GoDown},   {"x", BindAction::ShootOrPunch},
           {"y", BindAction::ShootOrPunch},  {"b", BindAction::Back},
           {"back", BindAction::Back},       {"start", BindAction::Pause}};
  return b;
}

// Takes the base by value, so a failure halfway through leaves the caller's own bindings
// unchanged.
InputBindings InputBindings::LoadFile(const std::string& file, InputBindings base) {
  std::error_code ec;
  // A missing file is no error and gives the base as it is. The error_code overload keeps a failed
  // check from throwing and treats it the same way.
  if (!std::filesystem::exists(file, ec)) return base;
  std::optional<std::string> text;
  try {
    text = eng::ReadBoundedText(file);
  } catch (const eng::JsonLimitError& e) {
    throw BindingsError(file + ": " + e.what());
  }
  if (!text) throw BindingsError(file + ": cannot be opened");
  // Every way the text can fail to be JSON (a syntax error, a number beyond a double, a break of the
  // size and nesting limits) is one bindings error naming the file.
  nlohmann::json root;
  // An empty string means the text was parsed; otherwise it holds the reason.
  if (const std::string why = eng::TryParseBoundedJson(*text, root); !why.empty())
    throw BindingsError(file + ": not valid JSON (" + why + ")");
  if (!root.is_object()) Fail(file, "(root)", "expected an object with \"keys\" and/or \"pad\"");
  // Unknown sections are refused so that a misspelt one, such as "key", is reported rather than
  // silently ignored.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "keys" && it.key() != "pad") Fail(file, it.key(), "unknown section (expected \"keys\" or \"pad\")");
  if (auto k = root.find("keys"); k != root.end()) {
    if (!k->is_object()) Fail(file, "keys", "expected an object of key name to action");
    for (auto it = k->begin(); it != k->end(); ++it) {
      std::string where = "keys." + it.key();
      SDL_Keycode code = SDL_GetKeyFromName(it.key().c_str());
      if (code == SDLK_UNKNOWN) Fail(file, where, "unknown key name (use names such as \"Left\", \"A\", \"Space\")");
      // Converts the file's spelling to SDL's own. SDL looks names up without regard to case, so
      // "space" becomes "Space" and changes the default entry; stored as written, it would sit
      // beside that entry, and a null would remove nothing.
      std::string name = SDL_GetKeyName(code);
      if (it.value().is_null())
        base.keys.erase(name);
      else
        base.keys[name] = ParseAction(it.value(), file, where);
    }
  }
  if (auto p = root.find("pad"); p != root.end()) {
    if (!p->is_object()) Fail(file, "pad", "expected an object of pad button name to action");
    for (auto it = p->begin(); it != p->end(); ++it) {
      std::string where = "pad." + it.key();
      // The name is checked before the value, so even an entry that only unbinds must name a real
      // button.
      if (SDL_GameControllerGetButtonFromString(it.key().c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
        Fail(file, where, "unknown pad button (use a, b, x, y, back, start, dpup, dpdown, dpleft, dpright, ...)");
      if (it.value().is_null())
        base.pad.erase(it.key());
      else
        base.pad[it.key()] = ParseAction(it.value(), file, where);
    }
  }
  return base;
}

}  // namespace Tavro::Desktop
