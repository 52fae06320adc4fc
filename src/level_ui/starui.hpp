// A star of the win panel: hidden at creation, popped in when the stars are shown.
#pragma once

#include "platform/Component.hpp"

/// On each heart image of the win panel.
class starui : public engine::Component {
 public:
  /// Pops the star in: uniform scale to 1 over `speed` seconds, ease OutBack.
  void rotateStars(float speed);
  /// Scale 0 at once, so the star is invisible until popped in.
  void Awake() override;
};
