// The run dump (format in docs/automation.md).
#include "app/Dump.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/core/Core.h"

namespace tavro::app {
namespace {

// Rounds for a stable, readable text form; the values are deterministic anyway.
double Round(double v) { return std::round(v * 10000.0) / 10000.0; }

nlohmann::ordered_json Vec(eng::Vec3 v) { return nlohmann::ordered_json::array({Round(v.x), Round(v.y), Round(v.z)}); }

void AddObject(nlohmann::ordered_json& out, const eng::GameObject* go) {
  nlohmann::ordered_json o;
  o["name"] = go->name;
  o["path"] = go->Path();
  o["tag"] = go->tag;
  o["layer"] = go->layer();
  o["active"] = go->activeInHierarchy();
  o["position"] = Vec(go->transform()->position());
  auto kinds = nlohmann::ordered_json::array();
  for (const auto& c : go->components())
    if (c.get() != go->transform()) kinds.push_back(c->KindName());
  o["components"] = std::move(kinds);
  out.push_back(std::move(o));
  for (const eng::Transform* child : go->transform()->children()) AddObject(out, child->gameObject());
}

}  // namespace

nlohmann::ordered_json BuildDump() {
  nlohmann::ordered_json d;
  d["frame"] = eng::Time::frameCount();
  d["time"] = Round(eng::Time::time());
  eng::Scene* active = eng::SceneManager::GetActiveScene();
  d["scene"] = active ? active->name() : "";
  // The sections the architecture names always appear, null until a module provides them.
  for (const char* name : {"settings", "player", "hud"})
    d[name] = nlohmann::ordered_json(eng::Diagnostics::Collect(name));
  d["events"] = nlohmann::ordered_json(eng::EventLog::Entries());
  auto objects = nlohmann::ordered_json::array();
  for (eng::Scene* s : eng::SceneManager::GetLoadedScenes())
    for (const eng::GameObject* root : s->GetRootGameObjects())
      if (!root->IsDestroyed()) AddObject(objects, root);
  d["objects"] = std::move(objects);
  d["sdk"] = nlohmann::ordered_json(eng::Diagnostics::Collect("sdk"));
  for (const auto& name : eng::Diagnostics::SectionNames())
    if (!d.contains(name)) d[name] = nlohmann::ordered_json(eng::Diagnostics::Collect(name));
  return d;
}

void WriteDump(const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error(path + ": cannot write the dump");
  // A stored text need not be valid UTF-8 (a damaged file, an old build): each invalid byte is written
  // as U+FFFD rather than failing the whole dump. Valid texts are written unchanged.
  f << BuildDump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!f) throw std::runtime_error(path + ": writing the dump failed");
}

}  // namespace tavro::app
