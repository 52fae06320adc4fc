// An outline around the meshes of a 3D object and its children.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// Drawn while the component is enabled on an active object (`SetEnabled` switches it). Every
/// mesh of this object and of its children that allows outlines (`MeshRenderer::outlined`) is
/// drawn with it; the nearest enabled outline up the parent chain wins.
class Outline : public Component {
 public:
  Color OutlineColor{1, 1, 1, 1};
  /// Width in logical pixels.
  float OutlineWidth = 6.0f;

  /// Has the renderer mark outlined meshes from now on (see `WorldDrawing`).
  void Awake() override;
};

}  // namespace engine
