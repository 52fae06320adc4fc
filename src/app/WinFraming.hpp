// Frames the seated cast for the view the camera eases out to when a level is won.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

/// On the level's overview camera, the one the view eases out to when the level is won. Left to
/// itself that camera shows the whole floor of a level, and the seated cast ends up a few pixels
/// wide on a phone. Once the level's seats are known this aims it at the seats the characters
/// belong on instead: from the same direction, as near as lets every seat, its seated figure and
/// the name over it fit in the part of the screen the display leaves free (the level display's
/// free view when there is one, else `viewLow`..`viewHigh` up and `viewLeft`..`viewRight`
/// across, logical pixels), but never nearer than `nearest`. The framing follows the main
/// camera's screen, lens widening and lens shift, and is made again when any of them changes.
class WinFraming : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> camera;
  /// What the camera follows and looks at: moved to the framing's placement.
  engine::Ref<engine::Transform> follow, lookAt;
  /// The screen area the cast must fit in (logical pixels).
  float viewLow = 640, viewHigh = 1790, viewLeft = 30, viewRight = 1050;
  /// The closest the camera comes (world units from what it looks at), so that a level of one
  /// table is not filled by a single chair.
  float nearest = 9;
  /// The lens it frames with (degrees).
  float fieldOfView = 32;

  void LateUpdate() override;

  /// A part of the screen, logical pixels.
  struct Area {
    float low, high, left, right;
  };
  struct Placement {
    engine::Vec3 eye;     // where the camera stands
    engine::Vec3 target;  // a point straight ahead of it
  };
  /// The placement looking along `direction` (unit length) at `fovDegrees` on a logical screen
  /// of `width` x `height` whose picture is moved up by `lensShiftY` (a share of half the
  /// height, as `engine::Camera::lensShiftY`) that keeps every point of `points` in `area`, as
  /// near as it can, and no nearer than `nearest`.
  Placement Frame(const std::vector<engine::Vec3>& points, engine::Vec3 direction, float fovDegrees,
                  float width, float height, float lensShiftY, Area area) const;

 private:
  // What the last framing was made for: screen size, lens, shift and view area.
  float framedFor_[8] = {};
  bool framed_ = false;
};
