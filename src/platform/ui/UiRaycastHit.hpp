// One interface element found under a screen point.
#pragma once

#include "platform/Math.hpp"

namespace engine {

class Graphic;
class SceneObject;

/// Returned by `EventSystem::RaycastAll`, top-most first. Valid only until objects change (use
/// it within the frame); copy out what you keep.
struct UiRaycastHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  /// The object's layer, 0..31 (named layers come with the physics service).
  int layer = 0;
  /// 0 for the top-most hit, then 1, 2, ...
  int depth = 0;
  /// The screen point that was cast, logical pixels.
  Vec2 screenPosition;
};

}  // namespace engine
