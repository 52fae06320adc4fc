// A frame being drawn, as an image effect sees it: the source it reads and the destination.
#pragma once

#include <vector>

#include "platform/Material.hpp"

namespace engine {

/// Opaque to game code: only `Blit` uses it. Valid during one `ImageEffect::OnRenderImage` call.
class RenderTexture {
 public:
  int width() const { return width_; }
  int height() const { return height_; }

  /// Copies `source` into `destination` through `material` (its shader and parameters). With a
  /// material whose shader is invalid the copy is plain. Records the pass for the renderer.
  static void Blit(RenderTexture& source, RenderTexture& destination, const Material& material);
  /// A plain copy.
  static void Blit(RenderTexture& source, RenderTexture& destination);

  // For the renderer.
  RenderTexture(int w, int h) : width_(w), height_(h) {}
  /// The passes written into this texture, in order (parameters copied at the `Blit`).
  std::vector<Material> passes;
  bool written = false;

 private:
  int width_;
  int height_;
};

}  // namespace engine
