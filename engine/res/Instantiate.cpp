// Instantiate: prefab construction and live-tree cloning with reference remapping.
#include "engine/res/Instantiate.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/res/AssetError.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/Prefab.h"
#include "engine/res/TreeBuilder.h"

namespace eng {

namespace {

// Builds object trees from a prefab's description or by cloning live objects, and both ways work
// in two steps: create the objects and components first, then fill in the fields. For clones,
// CloneNode records each original and its copy in a CloneMap and CloneTree then copies the fields
// through it, so the map must be complete before the first field is copied. An AwakeBatch spans
// each whole operation, which keeps Awake from running on a half-filled tree.
GameObject* Build(const Prefab& prefab, Transform* parent, bool place, Vec3 position, Quat rotation) {
  AwakeBatch batch;
  TreeBuilder builder(prefab.file(), false);
  try {
    GameObject* root = builder.Create(prefab.root(), parent, "");
    builder.ApplyFields();
    // Placement comes after the fields and touches the root only; without it the root keeps the
    // transform the prefab gave it.
    if (place) {
      root->transform()->SetPosition(position);
      root->transform()->SetRotation(rotation);
    }
    return root;
  } catch (...) {
    // A failed build must not leave a partial tree in the world, so what was created is destroyed
    // before the caller sees the exception.
    builder.DestroyCreated();
    throw;
  }
}

// One component whose fields are still to be copied, with the kind that knows how.
struct ClonePair {
  const Component* source;
  Component* copy;
  const ComponentKind* kind;
};

// Copies one object and, recursively, its children, but no registered fields; those wait in
// `pairs`.
GameObject* CloneNode(GameObject* original, Transform* parent, CloneMap& map, std::vector<ClonePair>& pairs) {
  GameObject* copy = GameObject::Create(original->name, parent);
  if (!original->activeSelf()) copy->SetActive(false);
  copy->tag = original->tag;
  copy->SetLayer(original->layer());
  Transform* src = original->transform();
  Transform* dst = copy->transform();
  dst->SetLocalPosition(src->localPosition());
  dst->SetLocalRotation(src->localRotation());
  dst->SetLocalScale(src->localScale());
  map.Add(original, copy);
  map.Add(src, dst);
  for (auto& comp : original->components()) {
    // The copy already has its own Transform, filled in and mapped above, so a second one must not
    // be added.
    if (comp.get() == src || comp->IsDestroyed()) continue;
    const ComponentKind* kind = ComponentRegistry::FindFor(*comp);
    if (!kind || !kind->CanCreate()) {
      Debug::LogWarning("Instantiate: '" + original->Path() + "' has a component " + comp->KindName() +
                        " that is not registered; the copy goes without it");
      continue;
    }
    Component* c = copy->AddComponent(kind->Create());
    if (!comp->enabled()) c->SetEnabled(false);
    // Fields pointing to this component can now be redirected to its copy.
    map.Add(comp.get(), c);
    pairs.push_back({comp.get(), c, kind});
  }
  // Copy the child list first: cloning under `parent` could touch the original's list when the
  // clone goes inside the original.
  std::vector<Transform*> children = src->children();
  for (Transform* child : children)
    if (!child->gameObject()->IsDestroyed()) CloneNode(child->gameObject(), dst, map, pairs);
  return copy;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, false, {}, {}); }

GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  return Build(prefab, parent, true, position, rotation);
}

// An empty pointer yields nullptr, whereas a failed build throws.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
  return prefab ? Instantiate(*prefab, parent) : nullptr;
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vec3 position, Quat rotation, Transform* parent) {
  return prefab ? Instantiate(*prefab, position, rotation, parent) : nullptr;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  CloneMap map;
  return detail::CloneTree(original, parent, false, {}, {}, map);
}

GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
  CloneMap map;
  return detail::CloneTree(original, parent, true, position, rotation, map);
}

namespace detail {

// Returns nullptr for a null or destroyed original. The caller supplies the map and can use it
// afterwards to find the copy of any mapped original.
GameObject* CloneTree(GameObject* original, Transform* parent, bool place, Vec3 position, Quat rotation,
                      CloneMap& map) {
  if (!original || original->IsDestroyed()) return nullptr;
  AwakeBatch batch;
  std::vector<ClonePair> pairs;
  GameObject* root = CloneNode(original, parent, map, pairs);
  // If A refers to its later sibling B, B's copy exists only once the whole tree has been walked;
  // copying A's field during the walk would leave it pointing to the original B.
  for (const ClonePair& p : pairs)
    for (const FieldInfo& f : p.kind->fields()) f.copy(*p.source, *p.copy, map);
  if (place) {
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
  }
  return root;
}

}  // namespace detail
}  // namespace eng
