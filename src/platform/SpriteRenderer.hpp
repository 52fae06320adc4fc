// A picture shown in the 3D world: the happy bubble's emoji, the fail sign, markers.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// Header-only data: the renderer draws every active, enabled one as a textured quad centred on
/// its object, after the opaque meshes, sorted back to front.
class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string picture, Vec2 sz = {1, 1})
      : sprite(std::move(picture)), size(sz) {}

  /// The picture's name ("icon:heart", "portrait:mia", a .png path inside the data folder);
  /// empty draws a plain quad of `color`.
  std::string sprite;
  /// Tint multiplied with the picture; alpha fades the whole sprite.
  Color color{1, 1, 1, 1};
  /// Width and height in world units, before the object's scale.
  Vec2 size{1, 1};
  /// Always faces the camera (turning about its centre); false uses the object's rotation,
  /// the picture lying in the local XY plane and facing -Z.
  bool billboard = true;
  /// Sprites with a higher order draw later (on top) regardless of distance.
  int sortingOrder = 0;
  bool flipX = false;
};

}  // namespace engine
