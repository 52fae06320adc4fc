// Position, rotation, scale and parent of a scene object, in local and world terms.
#pragma once

#include <vector>

#include "platform/Math.hpp"

namespace engine {

class SceneObject;

/// Every scene object has exactly one transform; it lives and dies with its object.
/// World values are computed from the parent chain on request.
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject* gameObject() const { return owner_; }

  // Local values, relative to the parent (world units; interface objects: logical pixels).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q; }
  /// Local rotation as Euler angles in degrees.
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World values.
  Vec3 position() const;
  /// Moves the object to world position `p`. A parent chain scaled to nothing on an axis (a
  /// panel waiting at scale 0 to pop open) puts every child at its own origin on that axis, so
  /// no local position reaches `p` there. Then each such scale factor counts as 1: the local
  /// position is the one that puts the object at `p` once the chain has grown back to scale 1,
  /// and the object is never thrown to some default place. The same holds for
  /// `InverseTransformPoint`, `worldToLocalMatrix` and `SetParent` keeping world values.
  void SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint(p) : p;
  }
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  /// Product of the scales up the parent chain (ignores rotation skew).
  Vec3 lossyScale() const;
  Mat4 localToWorldMatrix() const;
  /// The inverse of `localToWorldMatrix`; under a chain scaled to nothing, that of the chain
  /// grown back to scale 1 on the collapsed axes (see `SetPosition`).
  Mat4 worldToLocalMatrix() const { return placingMatrix().Inverse(); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

  /// Turns the object so that its forward axis points at `target` (world position).
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
  /// Rotates by Euler angles (degrees) about the object's own axes.
  void Rotate(Vec3 eulerDegrees);
  void Translate(Vec3 delta) { SetPosition(position() + delta); }

  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
  /// A null parent moves the object to the scene root. Re-parenting under one's own child is
  /// refused (it would make a loop).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();

 private:
  friend class SceneObject;
  friend class Engine;
  /// `localToWorldMatrix` with every scale factor of the chain that is (nearly) 0 taken as 1:
  /// always invertible, and equal to it wherever nothing is collapsed.
  Mat4 placingMatrix() const;
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
