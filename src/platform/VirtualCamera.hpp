// A camera placement the brain can show: priority, follow and look-at targets, and a lens.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {

class Transform;

/// Switched on and off with its object's active flag (or the component's enabled flag). The
/// `CameraBrain` on the main camera shows the highest-priority one that is on and blends when the
/// choice changes. The virtual camera's own transform is moved to the placement it computes, so
/// reading it gives where this camera looks from.
class VirtualCamera : public Component {
 public:
  /// Higher wins; among equals the one switched on last wins.
  int priority = 10;
  /// The placement follows this transform at `followOffset`; null: the camera stays where its own
  /// transform is.
  Ref<Transform> follow;
  /// World offset from the follow target, in world units (not turned with the target).
  Vec3 followOffset{0, 0, -10};
  /// The camera turns to face this transform's position; null keeps its own rotation.
  Ref<Transform> lookAt;
  /// Lens: vertical field of view in degrees, and the orthographic size (half height, world
  /// units) used when the main camera is orthographic.
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;

  /// Where the camera would be this frame (world units), from `follow` or its own transform.
  Vec3 CameraPosition() const;
  /// How it would be turned: facing `lookAt` from `CameraPosition()`, or its own rotation.
  Quat CameraRotation() const;
  /// Moves this object's transform to `CameraPosition()` / `CameraRotation()` (the brain calls
  /// this every frame for the cameras that are on).
  void UpdatePlacement();

  /// Order in which cameras were switched on, per engine (larger is later); 0 before the first.
  uint64_t enableOrder() const { return enableOrder_; }

  void OnEnable() override;

 private:
  uint64_t enableOrder_ = 0;
};

}  // namespace engine
