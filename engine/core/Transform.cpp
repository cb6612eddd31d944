// Transform hierarchy and the composition of local values into world values.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

// Keeps local position, rotation and scale in a tree and derives world values on demand by walking
// up the parent chain, with nothing cached. World setters convert into the parent's space and go
// through the local setters, which end in Touch(); that raises the version counters and tells the
// watchers in the subtree. Re-parenting and reordering edit the parent's child list or, for a
// root, the scene's root list.
void Transform::SetLocalPosition(Vec3 p) {
  _localPosition = p;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  // Normalised here so that repeated Rotate() calls do not let the quaternion's length drift.
  _localRotation = q.Normalized();
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  _localScale = s;
  Touch();
}

Vec3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }
void Transform::SetPosition(Vec3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }
Quat Transform::rotation() const {
  return _parent ? (_parent->rotation() * _localRotation).Normalized() : _localRotation;
}
void Transform::SetRotation(Quat q) { SetLocalRotation(_parent ? _parent->rotation().Inverse() * q : q); }
Vec3 Transform::lossyScale() const { return _parent ? Vec3::Scale(_parent->lossyScale(), _localScale) : _localScale; }

// Scales, rotates, then translates at each level going up. With scale (2,1,1), no rotation and
// position (5,0,0), local (1,0,0) becomes (7,0,0) in the parent's space.
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = _localRotation * Vec3::Scale(local, _localScale) + _localPosition;
  return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the ancestors' transforms first, then this node's translation,
// rotation and scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  p = _localRotation.Inverse() * (p - _localPosition);
  // A zero scale has no inverse, so that axis yields 0 instead of dividing by zero.
  auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
  return {p.x * inv(_localScale.x), p.y * inv(_localScale.y), p.z * inv(_localScale.z)};
}

void Transform::SetWatcher(TransformWatcher* watcher) {
  _watcher = watcher;
  if (watcher) MarkWatchedBelow();
}

void Transform::MarkWatchedBelow() {
  // Stopping at the first marked node is enough because the ancestors of a marked node are marked
  // too; SetParent upholds this by marking the new parent's chain.
  for (Transform* t = this; t && !t->_watchedBelow; t = t->_parent) t->_watchedBelow = true;
}

void Transform::NotifyWatchers() {
  if (_watcher) _watcher->OnTransformChanged(this);
  for (Transform* child : _children)
    if (child->_watchedBelow) child->NotifyWatchers();
}

void Transform::DetachFromParent() {
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
  } else if (Scene* scene = gameObject()->scene()) {
    auto& roots = scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
  // World values depend on the old parent chain, so they are read before detaching.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  const bool wasActive = gameObject()->activeInHierarchy();
  DetachFromParent();
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    gameObject()->_scene = parent->gameObject()->scene();
    if (_watchedBelow) parent->MarkWatchedBelow();
  } else if (Scene* scene = gameObject()->scene()) {
    scene->_roots.push_back(gameObject());
  }
  if (worldPositionStays) {
    _localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
    _localRotation = parent ? (parent->rotation().Inverse() * wr).Normalized() : wr;
    if (parent) {
      Vec3 ps = parent->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 the world
      // value is kept as it is.
      auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
      _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      _localScale = ws;
    }
  }
  Touch();
  const bool nowActive = gameObject()->activeInHierarchy();
  // Moving under or out of an inactive parent changes the active state without any explicit
  // activation call, so the change is passed on here.
  if (wasActive != nowActive) gameObject()->PropagateActivation(nowActive);
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::size_t start = 0;
  // Follows the first child with a matching name at each level and never backtracks to a later
  // sibling of the same name. A trailing slash, as in "a/", looks for a child of a with an empty
  // name.
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->_children)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  const auto& list = _parent ? _parent->_children : std::vector<Transform*>{};
  if (_parent) {
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
  }
  if (Scene* scene = gameObject()->scene()) {
    auto& roots = scene->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  // The index counts positions after the item is taken out: moving A to 1 in [A, B, C] gives [B,
  // A, C]. Out-of-range values clamp to the ends.
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    int i = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + i, item);
  };
  if (_parent)
    move(_parent->_children, this);
  else if (Scene* scene = gameObject()->scene())
    move(scene->_roots, gameObject());
  Touch();
}

// Relies on the clamp in SetSiblingIndex to turn an oversized index into the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

std::uint64_t Transform::worldVersion() const {
  // Sum of versions along the chain, mixed with the chain's identity so re-parenting shows too.
  std::uint64_t v = 0;
  for (const Transform* t = this; t; t = t->_parent)
    v = v * 1000003ull + t->_version + (reinterpret_cast<std::uintptr_t>(t) & 0xffff);
  return v;
}

}  // namespace eng
