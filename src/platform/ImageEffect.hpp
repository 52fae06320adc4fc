// A full-screen effect on a camera: every drawn frame passes through it before it is shown.
#pragma once

#include "platform/Component.hpp"
#include "platform/RenderTexture.hpp"

namespace engine {

/// Derive from it and attach it to the camera's object (or any active object when the scene has
/// no camera). While it is enabled, the renderer calls `OnRenderImage` once per drawn frame, after
/// the scene and before the interface overlay. An effect that does not write `destination` (no
/// `Blit`) leaves the frame as it is.
class ImageEffect : public Component {
 public:
  /// `source` is the drawn scene, `destination` what will be shown; both valid only during the
  /// call. Sizes are the logical screen (1080 x 1920).
  virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace engine
