// Transform: position, rotation and scale of a GameObject, local to its parent, composed to world values.
// Depends on Math and Component.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Transform;

/// Something that keeps state derived from where transforms are (the physics keeps its bodies and
/// colliders this way): told after a transform it watches, or one of that transform's parents,
/// changed its local values or its place in the tree, and after the layer of a watched transform's
/// object changed. Main thread only; the callbacks must not change any transform or layer. A watcher
/// must outlive the transforms it watches or stop watching them first.
class TransformWatcher {
 public:
  virtual void OnTransformChanged(Transform* transform) = 0;
  virtual void OnLayerChanged(Transform* transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

/// A 3D transform node. Position, rotation (quaternion) and scale are local to the parent; world values
/// compose through the parent chain. Facing in this game is the sign of a facing object's local scale z.
/// Main thread only. Owned by its GameObject.
class Transform final : public Component {
 public:
  Transform() = default;
  std::string KindName() const override { return "Transform"; }

  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return _localRotation; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s);
  /// Local Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  /// World position.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  /// World rotation.
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  /// Product of the scales along the parent chain (rotation ignored).
  Vec3 lossyScale() const;

  /// Moves by `delta` in world space.
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  /// Rotates by Euler angles (degrees) in local space.
  void Rotate(Vec3 eulerDeg) { SetLocalRotation(_localRotation * Quat::Euler(eulerDeg)); }

  /// Local point to world point.
  Vec3 TransformPoint(Vec3 local) const;
  /// World point to local point.
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Local direction to world direction (rotation only).
  Vec3 TransformDirection(Vec3 dir) const { return rotation() * dir; }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }

  Transform* parent() const { return _parent; }
  /// Re-parents; keeps the world position, rotation and scale when worldPositionStays.
  /// A null parent makes the object a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return _children; }
  /// Finds a descendant by name or relative path "a/b".
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform* root();
  bool IsChildOf(const Transform* other) const;

  /// Incremented on every change of this node's local values or of its place in the tree;
  /// `worldVersion()` also folds in the parents, so observers can cheaply detect moves.
  std::uint32_t localVersion() const { return _version; }
  std::uint64_t worldVersion() const;
  /// Incremented by every change of any transform in the process (local values or tree place), so a
  /// module can skip a scan of its transforms when nothing moved since it last looked.
  static std::uint64_t GlobalChangeCount() { return s_globalChanges; }

  /// Sets the one watcher of this transform (nullptr: none). It is told of every change of this
  /// transform and of its parents, so it never needs to poll the transforms it watches.
  void SetWatcher(TransformWatcher* watcher);
  TransformWatcher* watcher() const { return _watcher; }

 private:
  friend class GameObject;
  friend class World;
  void Touch() {
    ++_version;
    ++s_globalChanges;
    if (_watchedBelow) NotifyWatchers();
  }
  inline static std::uint64_t s_globalChanges = 0;
  void DetachFromParent();
  void NotifyWatchers();
  void MarkWatchedBelow();

  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vec3 _localPosition{};
  Quat _localRotation{};
  Vec3 _localScale{1, 1, 1};
  std::uint32_t _version = 0;
  TransformWatcher* _watcher = nullptr;
  // This transform or one below it may have a watcher (never cleared: a stale mark costs a short walk).
  bool _watchedBelow = false;
};

}  // namespace eng
