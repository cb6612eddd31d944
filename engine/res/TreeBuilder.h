// TreeBuilder: turns object descriptions (prefab and scene JSON) into GameObjects in two passes —
// objects and components first, fields second — so references may point anywhere in the tree.
// Used by Instantiate, scene files and the Tiled loader. Depends on ComponentRegistry, Prefab.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/Prefab.h"

namespace eng {

/// Builds one file's objects. Create() may be called for several roots; ApplyFields() then sets every
/// recorded field. With dryRun, nothing is created: kinds, field names and value shapes are checked.
/// Every failure throws AssetError naming the file, the object and the field. Main thread only; the
/// caller holds an AwakeBatch around both passes.
class TreeBuilder : public FieldReadContext {
 public:
  TreeBuilder(std::string file, bool dryRun, int depth = 0);

  /// Pass 1: creates the object `node` (and its subtree) under `parent`. `label` is the path of the
  /// parent for error texts (empty for a root). Returns the object (nullptr in a dry run).
  GameObject* Create(const nlohmann::json& node, Transform* parent, const std::string& label);
  /// Pass 2: sets every recorded field, in creation order.
  void ApplyFields();
  /// Records a field set on `target` by name: "field" (every component of the object that has it) or
  /// "Kind.field"; "tag", "layer", "active" and "name" set the object itself when no component has
  /// such a field. `label` names the object in errors.
  void AddOverride(GameObject* target, const std::string& key, const nlohmann::json& value, const std::string& label);
  /// Makes `object` resolvable by an integer or text id (Tiled object ids).
  void AddId(const std::string& key, GameObject* object) { _ids[key] = object; }
  /// Objects created by this builder (roots first of each subtree), to destroy on failure.
  const std::vector<GameObject*>& created() const { return _created; }
  /// Destroys every root this builder created (after a failure).
  void DestroyCreated();

  GameObject* ResolveObject(const nlohmann::json& value) override;
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json& value) override;
  bool dryRun() const override { return _dryRun; }

  /// When true (prefabs), reference paths start at the single root; otherwise (scene files) a path's
  /// first part names a root.
  bool pathsFromRoot = true;

 private:
  struct PendingField {
    Ref<Component> component;
    const FieldInfo* field;
    nlohmann::json value;
    std::string label;
    std::string fieldName;
  };
  struct PendingOverride {
    Ref<GameObject> target;
    std::string key;
    nlohmann::json value;
    std::string label;
  };
  GameObject* CreateNested(const nlohmann::json& node, Transform* parent, const std::string& label);
  void ReadComponents(const nlohmann::json& list, GameObject* go, const std::string& label);
  void ApplyOverrideNow(const PendingOverride& o);
  [[noreturn]] void Fail(const std::string& label, const std::string& field, const std::string& problem) const;

  std::string _file;
  bool _dryRun;
  int _depth;
  std::vector<GameObject*> _roots;
  std::vector<GameObject*> _created;
  std::map<std::string, GameObject*> _ids;
  std::vector<PendingField> _pending;
  std::vector<PendingOverride> _overrides;
};

/// Reads an object's placement keys ("position", "rotation", "scale") onto its transform; throws
/// FieldValueError naming the key on a bad value.
void ReadPlacement(const nlohmann::json& node, Transform* t);

}  // namespace eng
