// Keeps a dragged figure's seat probe on the player's line of sight through the finger.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Transform;
}

/// On a figure's root, added before its `worldicon` so that it runs first every frame. The card
/// keeps the figure 1 unit above and 1 unit towards -z from the ground point under the finger;
/// this turns the probe (`probe`, the figure's `RayOrginTransform`) to look from just above the
/// seats (height 1) down the main camera's line through that ground point. The probe then finds
/// the seat drawn under the finger, wherever it is on the screen and however the view is zoomed.
class SeatProbeAim : public engine::Component {
 public:
  /// The figure's probe; null: nothing to aim.
  engine::Ref<engine::Transform> probe;
  /// Height where the probe starts (world units): above every seat's collider.
  float startHeight = 1.0f;

  void Update() override;
};
