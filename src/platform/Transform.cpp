/*
 * Computes world values on request by recursing up the parent chain, so nothing is cached and a
 * change to an ancestor shows at the next call. Points go through full matrices, while rotation
 * and scale are each combined on their own. The way from world to local uses a second matrix that
 * takes collapsed scale factors as 1 and so can be inverted. Re-parenting updates both child lists
 * before it reports to the owner.
 */
#include "platform/Transform.hpp"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.hpp"

namespace engine {

LifeToken LifeOf(const Transform* t) {
  return t->gameObject()->life();
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

namespace {

// Below this a scale factor puts everything under it on one point, as far as floats can tell.
constexpr float kCollapsedScale = 1e-6f;

// Works per axis and by magnitude: (0, 2, -1) becomes (1, 2, -1), so mirrored axes keep their
// sign.
Vec3 GrownBack(Vec3 s) {
  auto axis = [](float v) { return std::fabs(v) < kCollapsedScale ? 1.0f : v; };
  return {axis(s.x), axis(s.y), axis(s.z)};
}

}  // namespace

Mat4 Transform::placingMatrix() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, GrownBack(localScale_));
  return parent_ ? parent_->placingMatrix() * local : local;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quat q) {
  // World rotation is parent times local, so the parent's inverse must stand on the left;
  // quaternion products do not commute.
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vec3 e) {
  // Multiplying on the right turns about the object's own axes. Normalizing keeps rounding errors
  // from building up over many calls.
  localRotation_ = (localRotation_ * Quat::Euler(e)).Normalized();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  c.push_back(this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the object itself, so this also refuses making it its own parent.
  if (parent && parent->IsChildOf(this)) return;  // would make a loop
  Vec3 wp{}, ws{};
  Quat wr{};
  // The world values must be read while the old parent is still linked.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  bool wasActive = owner_->activeInHierarchy();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // Under a parent scaled to nothing, the scale is kept as it would be once it grows back.
    auto safeDiv = [](float a, float b) { return std::fabs(b) >= kCollapsedScale ? a / b : a; };
    // Undoes the product in lossyScale: world scale 2 under a parent scale of 4 gives 0.5.
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  owner_->HierarchyActiveChanged(wasActive);
}

}  // namespace engine
