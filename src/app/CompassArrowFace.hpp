// Lays a compass arrow's picture flat on the screen, pointing where its pivot looks.
#pragma once

#include "platform/Component.hpp"

/// On the picture under each compass arrow. The compass turns the arrow (this object's parent)
/// so that its forward axis points at the target; the interface draws pictures turned about the
/// screen's axis only, so after the frame's updates this turns the picture about that axis
/// towards the forward axis' direction on the screen. The picture points along its own +x.
class CompassArrowFace : public engine::Component {
 public:
  void LateUpdate() override;
};
