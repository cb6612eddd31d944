// TreeBuilder: the two-pass construction of object trees from JSON descriptions.
#include "engine/res/TreeBuilder.h"

#include <algorithm>
#include <set>

#include "engine/core/Transform.h"
#include "engine/res/AssetError.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {

// Builds trees of game objects and components from JSON in two passes. Create walks the nodes,
// makes objects and components, and queues field values in _pending and changes to nested prefabs
// in _overrides. ApplyFields then writes both lists, so it must run after the Create calls, when
// the objects that references name exist. A nested prefab gets an inner builder with its own ids
// and lists, which finishes both passes before the outer file's changes are queued. In a dry run
// the same walk creates nothing and only checks the description. Bad values surface as AssetError
// with the object's label and the field.
constexpr int kMaxNesting = 16;  // deeper prefab nesting is taken as a prefab containing itself

// Create refuses a key that is not in this set, so a new object key must be added here as well as
// read there.
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys = {"name",     "tag",    "layer",     "active",     "position",
                                             "rotation", "scale",  "id",        "components", "children",
                                             "prefab",   "fields", "objectSize"};
  return keys;
}

std::string KeyList() {
  std::string out;
  for (auto& k : ObjectKeys()) out += (out.empty() ? "" : ", ") + k;
  return out;
}

// A text id is used as it is and a number by its JSON text, so "7" and 7 are the same id and clash
// when both are used in one file.
std::string IdKey(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

// Applies only the keys that are present and leaves the rest of the transform as it was;
// CreateNested relies on this to keep the prefab root's own placement. With a null `t` the values
// are still read and checked, which is what a dry run needs.
void ReadPlacement(const nlohmann::json& node, Transform* t) {
  // The field readers need a context, but a placement refers to no objects or prefabs, so this one
  // resolves nothing.
  struct NoRefs : FieldReadContext {
    GameObject* ResolveObject(const nlohmann::json&) override { return nullptr; }
    std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
    bool dryRun() const override { return true; }
  } ctx;
  auto read = [&](const char* key, auto apply) {
    auto it = node.find(key);
    if (it == node.end()) return;
    try {
      apply(*it);
    } catch (const FieldValueError& e) {
      // Create splits this text at the first colon to get the field name back, so the "key:
      // problem" form must stay.
      throw FieldValueError(std::string(key) + ": " + e.what());
    }
  };
  read("position", [&](const nlohmann::json& v) {
    Vec3 p;
    FieldTraits<Vec3>::Read(v, p, ctx);
    if (t) t->SetLocalPosition(p);
  });
  read("rotation", [&](const nlohmann::json& v) {
    // Euler degrees [x, y, z], or a quaternion {"x", "y", "z", "w"}.
    Quat q;
    // Only the presence of "w" selects the quaternion form; other values go to the Vec3 reader as
    // Euler degrees. The quaternion is normalized, so its four numbers need not have length 1.
    if (v.is_object() && v.contains("w")) {
      for (const char* k : {"x", "y", "z", "w"})
        if (!v.contains(k) || !v[k].is_number()) detail::ThrowExpected("a quaternion {x, y, z, w}", v);
      auto n = [&](const char* k) { return detail::ReadNumber(v[k], "a quaternion {x, y, z, w}"); };
      q = Quat(n("x"), n("y"), n("z"), n("w")).Normalized();
    } else {
      Vec3 e;
      FieldTraits<Vec3>::Read(v, e, ctx);
      q = Quat::Euler(e);
    }
    if (t) t->SetLocalRotation(q);
  });
  read("scale", [&](const nlohmann::json& v) {
    Vec3 s{1, 1, 1};
    // A single number scales all three axes: 2 gives (2, 2, 2).
    if (v.is_number()) {
      const float k = detail::ReadNumber(v, "a number");
      s = Vec3(k, k, k);
    } else
      FieldTraits<Vec3>::Read(v, s, ctx);
    // A list of two leaves depth unscaled: [2, 3] gives (2, 3, 1), whatever the Vec3 reader put in
    // z.
    if (v.is_array() && v.size() == 2) s.z = 1;
    if (t) t->SetLocalScale(s);
  });
}

TreeBuilder::TreeBuilder(std::string file, bool dryRun, int depth)
    : _file(std::move(file)), _dryRun(dryRun), _depth(depth) {}

// Always throws. Callers count on that and use the checked value right after the call, as
// ReadComponents does with `kind`.
void TreeBuilder::Fail(const std::string& label, const std::string& field, const std::string& problem) const {
  // Tiled objects are labelled "id N ..." already; prefab objects by their quoted path.
  const bool plain = label.empty() || label.rfind("id ", 0) == 0;
  throw AssetError(_file, plain ? label : "'" + label + "'", field, problem);
}

// First pass for one node and, by recursion, its children. Returns null in a dry run. A null
// parent makes the object a root, and the label grows with each level ("Door/Hinge") so that
// errors show where in the tree they arose.
GameObject* TreeBuilder::Create(const nlohmann::json& node, Transform* parent, const std::string& parentLabel) {
  if (!node.is_object())
    Fail(parentLabel, "", "expected an object description ({\"name\": ...}), got " + detail::DescribeValue(node));
  std::string name = "GameObject";
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) Fail(parentLabel, "name", "expected a text, got " + detail::DescribeValue(*it));
    name = it->get<std::string>();
  }
  const std::string label = parentLabel.empty() ? name : parentLabel + "/" + name;
  for (auto& [key, value] : node.items())
    if (!ObjectKeys().count(key)) Fail(label, key, "unknown key; expected one of " + KeyList());
  // Branches off after the name and key checks, so these hold for nested instances too.
  if (node.contains("prefab")) return CreateNested(node, parent, label);
  if (node.contains("fields"))
    Fail(label, "fields", "\"fields\" overrides belong to nested prefab instances (\"prefab\": path)");

  GameObject* go = nullptr;
  if (!_dryRun) {
    go = GameObject::Create(name, parent);
    _created.push_back(go);
    // The first object counts as a root even when it has a parent. An inner builder hangs its
    // prefab below an object of the outer file and still needs a root of its own to resolve paths
    // against.
    if (!parent || _roots.empty()) _roots.push_back(go);
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (!it->is_boolean()) Fail(label, "active", "expected true or false, got " + detail::DescribeValue(*it));
    // Deactivated before any component is added, so nothing wakes while the object is inactive.
    if (go && !it->get<bool>()) go->SetActive(false);
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (!it->is_string()) Fail(label, "tag", "expected a text, got " + detail::DescribeValue(*it));
    if (go) go->tag = it->get<std::string>();
  }
  if (auto it = node.find("layer"); it != node.end()) {
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31)
      Fail(label, "layer", "expected an integer 0..31, got " + detail::DescribeValue(*it));
    if (go) go->SetLayer(it->get<int>());
  }
  if (auto it = node.find("id"); it != node.end()) {
    if (!it->is_string() && !it->is_number_integer())
      Fail(label, "id", "expected a text or an integer, got " + detail::DescribeValue(*it));
    if (_ids.count(IdKey(*it))) Fail(label, "id", "the id " + it->dump() + " is used twice in this file");
    // In a dry run this stores null, but the key is still there, so an id used twice is found
    // without creating anything.
    _ids[IdKey(*it)] = go;
  }
  try {
    ReadPlacement(node, go ? go->transform() : nullptr);
  } catch (const FieldValueError& e) {
    std::string what = e.what();
    // "scale: expected a number" becomes the field "scale" and the problem "expected a number";
    // the + 2 skips the colon and the space.
    Fail(label, what.substr(0, what.find(':')), what.substr(what.find(':') + 2));
  }
  if (auto it = node.find("objectSize"); it != node.end()) {
    if (!it->is_array()) Fail(label, "objectSize", "expected a list of \"Kind.field\" texts");
    // Only the form of the entries is checked here; the builder does nothing else with them.
    for (auto& target : *it)
      if (!target.is_string() || target.get<std::string>().find('.') == std::string::npos)
        Fail(label, "objectSize", "expected \"Kind.field\" texts, got " + detail::DescribeValue(target));
  }
  if (auto it = node.find("components"); it != node.end()) ReadComponents(*it, go, label);
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) Fail(label, "children", "expected a list of objects, got " + detail::DescribeValue(*it));
    // Children come after the parent's own components. In a dry run there is no transform to pass,
    // and the label alone carries the position in the tree.
    for (auto& child : *it) Create(child, go ? go->transform() : nullptr, label);
  }
  return go;
}

// Adds the components in list order and queues their fields instead of writing them. In a dry run
// `go` is null: kinds, field names and values are checked, and nothing is added or queued.
void TreeBuilder::ReadComponents(const nlohmann::json& list, GameObject* go, const std::string& label) {
  if (!list.is_array()) Fail(label, "components", "expected a list of {\"kind\": ..., \"fields\": {...}}");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const std::string where = "components[" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string())
      Fail(label, where, "expected {\"kind\": \"ClassName\", \"fields\": {...}}, got " + detail::DescribeValue(entry));
    for (auto& [key, value] : entry.items())
      if (key != "kind" && key != "fields" && key != "enabled")
        Fail(label, where + "." + key, "unknown key; expected kind, fields or enabled");
    const std::string kindName = entry["kind"].get<std::string>();
    if (kindName == "Transform") Fail(label, where, "the Transform is set with position, rotation and scale");
    const ComponentKind* kind = ComponentRegistry::Find(kindName);
    if (!kind) Fail(label, kindName, "unknown component kind '" + kindName + "' (not registered)");
    if (!kind->CanCreate())
      Fail(label, kindName, "component kind '" + kindName + "' is abstract and cannot be created");
    Component* c = nullptr;
    if (go) c = go->AddComponent(kind->Create());
    if (auto en = entry.find("enabled"); en != entry.end()) {
      if (!en->is_boolean())
        Fail(label, kindName + ".enabled", "expected true or false, got " + detail::DescribeValue(*en));
      // Takes effect at once, so the component is already disabled when ApplyFields writes its
      // fields.
      if (c && !en->get<bool>()) c->SetEnabled(false);
    }
    auto fields = entry.find("fields");
    if (fields == entry.end()) continue;
    if (!fields->is_object()) Fail(label, kindName, "\"fields\" must be an object of name: value");
    for (auto& [fieldName, value] : fields->items()) {
      const FieldInfo* f = kind->FindField(fieldName);
      if (!f)
        Fail(label, kindName + "." + fieldName,
             kindName + " has no field '" + fieldName + "' (fields: " + kind->FieldList() + ")");
      // Checked now only in a dry run: references may point at objects created later in pass 1.
      if (_dryRun) {
        try {
          f->validate(value, *this);
        } catch (const FieldValueError& e) {
          Fail(label, kindName + "." + fieldName, e.what());
        }
      }
      // The label and "Kind.field" name travel with the value, because by the second pass the
      // place in the JSON is no longer known and errors must still name it.
      if (c) _pending.push_back({Ref<Component>(c), f, value, label, kindName + "." + fieldName});
    }
  }
}

// Builds the prefab through an inner builder, then lays this node's name, state, placement and
// "fields" over the result. The prefab's own values are therefore written first and the instance's
// changes win.
GameObject* TreeBuilder::CreateNested(const nlohmann::json& node, Transform* parent, const std::string& label) {
  const nlohmann::json& ref = node["prefab"];
  if (!ref.is_string()) Fail(label, "prefab", "expected a prefab path, got " + detail::DescribeValue(ref));
  for (const char* key : {"components", "children", "objectSize"})
    if (node.contains(key))
      Fail(label, key, "a nested prefab instance takes its content from the prefab; use \"fields\" to change it");
  auto fields = node.find("fields");
  if (fields != node.end() && !fields->is_object())
    Fail(label, "fields", "expected an object of \"Kind.field\": value");
  // The prefab is not loaded in a dry run, so checking a file does not depend on the files it
  // refers to.
  if (_dryRun) {
    try {
      ReadPlacement(node, nullptr);
    } catch (const FieldValueError& e) {
      Fail(label, "", e.what());
    }
    return nullptr;
  }
  // Each inner builder is one deeper, so a prefab that contains itself ends in this error instead
  // of endless recursion. Counting from depth 0, builders 1 to 16 are made and the one at 16
  // refuses to go further.
  if (_depth >= kMaxNesting) Fail(label, "prefab", "prefabs nested more than 16 deep (does a prefab contain itself?)");
  std::shared_ptr<Prefab> prefab;
  try {
    prefab = Resources::LoadOrThrow<Prefab>(ref.get<std::string>());
  } catch (const AssetError& e) {
    Fail(label, "prefab", std::string("the nested prefab failed: ") + e.what());
  }
  if (!prefab) Fail(label, "prefab", "no prefab at resource path '" + ref.get<std::string>() + "'");
  TreeBuilder inner(prefab->file(), false, _depth + 1);
  GameObject* go = inner.Create(prefab->root(), parent, "");
  // The instance is recorded before its fields are applied. If ApplyFields throws, DestroyCreated
  // of this builder can still reach it through _roots.
  for (GameObject* o : inner.created()) _created.push_back(o);
  if (!parent || _roots.empty()) _roots.push_back(go);
  inner.ApplyFields();
  // The rename must follow inner.ApplyFields: a path inside the prefab may start with the root's
  // original name, which would no longer match.
  if (auto it = node.find("name"); it != node.end()) go->name = it->get<std::string>();
  if (auto it = node.find("active"); it != node.end()) {
    if (!it->is_boolean()) Fail(label, "active", "expected true or false, got " + detail::DescribeValue(*it));
    if (!it->get<bool>()) go->SetActive(false);
  }
  if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->tag = it->get<std::string>();
  if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) go->SetLayer(it->get<int>());
  // The id goes into this file's map, while ids inside the prefab stay in the inner builder. Two
  // instances of one prefab therefore do not clash.
  if (auto it = node.find("id"); it != node.end()) _ids[IdKey(*it)] = go;
  try {
    ReadPlacement(node, go->transform());
  } catch (const FieldValueError& e) {
    Fail(label, "", e.what());
  }
  if (fields != node.end())
    for (auto& [key, value] : fields->items()) AddOverride(go, key, value, label);
  return go;
}

// Queues a change for ApplyFields, where it is written after the plain fields, so its value can
// refer to objects created later.
void TreeBuilder::AddOverride(GameObject* target, const std::string& key, const nlohmann::json& value,
                              const std::string& label) {
  _overrides.push_back({Ref<GameObject>(target), key, value, label});
}

// Writes one override. "BoxCollider2D.size" splits at the first dot and reaches only components of
// that kind; "size" alone is written to each component of the object that has such a field. A
// target that is gone by now is skipped.
void TreeBuilder::ApplyOverrideNow(const PendingOverride& o) {
  GameObject* go = o.target.get();
  if (!go) return;
  std::string kindName;
  std::string fieldName = o.key;
  if (auto dot = o.key.find('.'); dot != std::string::npos) {
    kindName = o.key.substr(0, dot);
    fieldName = o.key.substr(dot + 1);
  }
  bool found = false;
  for (auto& comp : go->components()) {
    const ComponentKind* kind = ComponentRegistry::FindFor(*comp);
    if (!kind) continue;
    if (!kindName.empty() && ComponentRegistry::Find(kindName) != kind) continue;
    const FieldInfo* f = kind->FindField(fieldName);
    if (!f) continue;
    found = true;
    try {
      f->read(*comp, o.value, *this);
    } catch (const FieldValueError& e) {
      Fail(o.label, kind->name() + "." + fieldName, e.what());
    }
  }
  if (found) return;
  // Without a kind, the object's own tag, name, layer and active state can be set too, but only
  // when no component has a field of that name. A value of the wrong type falls through to the
  // error below.
  if (kindName.empty()) {
    try {
      if (fieldName == "tag" && o.value.is_string()) return void(go->tag = o.value.get<std::string>());
      if (fieldName == "name" && o.value.is_string()) return void(go->name = o.value.get<std::string>());
      if (fieldName == "layer" && o.value.is_number_integer()) return go->SetLayer(o.value.get<int>());
      if (fieldName == "active" && o.value.is_boolean()) return go->SetActive(o.value.get<bool>());
    } catch (const FieldValueError& e) {
      Fail(o.label, fieldName, e.what());
    }
  }
  std::string kinds;
  for (auto& comp : go->components())
    if (const ComponentKind* k = ComponentRegistry::FindFor(*comp)) kinds += (kinds.empty() ? "" : ", ") + k->name();
  // Tells a misspelt or unregistered kind apart from a kind that is known but has no such field on
  // this object.
  if (!kindName.empty() && !ComponentRegistry::Find(kindName))
    Fail(o.label, o.key, "unknown component kind '" + kindName + "' (not registered)");
  Fail(o.label, o.key,
       "no component of this object has a field '" + fieldName + "' (components: " + (kinds.empty() ? "none" : kinds) +
           ")");
}

// Second pass. Plain fields go first and overrides after them, so an override wins where both set
// the same field. References resolve against the ids and roots collected in the first pass.
void TreeBuilder::ApplyFields() {
  // Pending lists may not grow while applying (references resolve, they do not create).
  for (const PendingField& p : _pending) {
    Component* c = p.component.get();
    if (!c) continue;
    try {
      p.field->read(*c, p.value, *this);
    } catch (const FieldValueError& e) {
      Fail(p.label, p.fieldName, e.what());
    }
  }
  _pending.clear();
  for (const PendingOverride& o : _overrides) ApplyOverrideNow(o);
  _overrides.clear();
}

// Undoes a build by destroying the roots only; it counts on Destroy taking the objects below them
// along.
void TreeBuilder::DestroyCreated() {
  for (GameObject* r : _roots) Destroy(r);
  _roots.clear();
  _created.clear();
}

// Accepts a path text, {"path": ..}, an integer id, {"id": ..} or null. A bare text is read as a
// path, so a text id has to be written as {"id": "door"}.
GameObject* TreeBuilder::ResolveObject(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  const nlohmann::json* path = nullptr;
  const nlohmann::json* id = nullptr;
  if (value.is_string())
    path = &value;
  else if (value.is_number_integer())
    id = &value;
  else if (value.is_object() && value.size() == 1 && value.contains("path") && value["path"].is_string())
    path = &value["path"];
  else if (value.is_object() && value.size() == 1 && value.contains("id"))
    id = &value["id"];
  else
    detail::ThrowExpected("an object reference (path text, {\"path\": ..}, {\"id\": ..} or null)", value);
  // The form has been checked by now; with no objects created there is nothing more to look up.
  if (_dryRun) return nullptr;
  if (id) {
    auto it = _ids.find(IdKey(*id));
    if (it == _ids.end() || !it->second) throw FieldValueError("no object with id " + id->dump() + " in this file");
    return it->second;
  }
  std::string p = path->get<std::string>();
  // In this mode paths start below the first root and leave out its name; an empty path or "."
  // means the root itself.
  if (pathsFromRoot) {
    if (_roots.empty()) throw FieldValueError("no object to resolve '" + p + "' against");
    if (p.empty() || p == ".") return _roots.front();
    if (Transform* t = _roots.front()->transform()->Find(p)) return t->gameObject();
    throw FieldValueError("no object at path '" + p + "' below the root '" + _roots.front()->name + "'");
  }
  // Otherwise the first part names a root. "Door/Hinge/Pin" gives the head "Door", and substr(5)
  // leaves "Hinge/Pin" to find below it. When several roots share the name, the search goes on
  // until one of them has the path.
  std::string head = p.substr(0, p.find('/'));
  for (GameObject* r : _roots) {
    if (r->name != head) continue;
    if (head.size() == p.size()) return r;
    if (Transform* t = r->transform()->Find(p.substr(head.size() + 1))) return t->gameObject();
  }
  throw FieldValueError("no object at path '" + p + "' in this file");
}

std::shared_ptr<Prefab> TreeBuilder::ResolvePrefab(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  std::shared_ptr<Prefab> prefab;
  try {
    prefab = Resources::LoadOrThrow<Prefab>(value.get<std::string>());
  } catch (const AssetError& e) {
    // Changed to FieldValueError because the callers that read fields catch that type and add the
    // object's label and field name to the message.
    throw FieldValueError(std::string("the prefab failed to load: ") + e.what());
  }
  if (!prefab) throw FieldValueError("no prefab at resource path '" + value.get<std::string>() + "'");
  return prefab;
}

}  // namespace eng
