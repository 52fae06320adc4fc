// Puts the main camera where the chosen virtual camera is, blending between choices.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {

class Camera;
class VirtualCamera;

/// Sits on the main camera's object. Each frame, in LateUpdate (after the controls have moved
/// their targets), it picks the live virtual camera: the enabled one on an active object with the
/// highest priority, ties going to the one switched on last. The first pick is a cut; a later
/// change of pick blends from the pose the camera had to the new camera's moving placement over
/// `defaultBlend` seconds, eased in and out. A change during a blend starts a new blend from the
/// pose reached. With no virtual camera on, the camera is left where it is.
class CameraBrain : public Component {
 public:
  /// Blend time between two picks, in seconds; 0 or less cuts.
  float defaultBlend = 0.5f;

  /// The virtual camera being shown (the blend's destination during a blend); null when none is
  /// on. Valid within the calling frame.
  VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
  /// True while a blend runs.
  bool IsBlending() const { return blending_; }
  /// Progress of the running blend, 0..1 before easing; 1 when not blending.
  float blendProgress() const;
  /// True when `vcam` is the live camera.
  bool IsLive(const VirtualCamera* vcam) const { return vcam && live_.get() == vcam; }

  /// Picks the live camera now (as LateUpdate does), without moving the camera. Null if none.
  VirtualCamera* PickLive() const;

  void LateUpdate() override;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;
    float orthographicSize = 5;
  };
  Pose Current(const Camera* cam) const;
  void Apply(Camera* cam, const Pose& p);

  Ref<VirtualCamera> live_;
  bool picked_ = false;
  bool blending_ = false;
  float blendTime_ = 0;
  float blendDuration_ = 0;
  Pose from_;
};

}  // namespace engine
