// The compass power-up's display: a countdown, a draining ring and two arrows that point at the
// right seat of the first card in the tray.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Camera;
class Image;
class Text;
class Transform;
}  // namespace engine

/// One per level scene, held by the level controller as `CompassController`. Authored fields are
/// set by the level scene's builder.
class Compass : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// The compass is running.
  bool isTrack = false;
  /// Seconds left.
  float TimeRemaining = 0;
  /// The timer ring; its fill drains from 1 to 0 over the compass time.
  engine::Ref<engine::Image> TimerFill;
  /// "mm:ss" left.
  engine::Ref<engine::Text> TimerText;
  /// Both arrows are turned towards the target every running frame.
  engine::Ref<engine::Transform> inArrow;
  engine::Ref<engine::Transform> OutArrow;
  /// The right seat of the first card in the tray (the seat's own transform); null before the
  /// first running frame.
  engine::Ref<engine::Transform> Target;
  /// Root of the display: scale 1 open, 0 closed.
  engine::Ref<engine::Transform> Visual;
  /// The main camera, taken before the first frame.
  engine::Ref<engine::Camera> mainCam;

  // ---- operations ----

  /// Opens the compass for the level controller's `CompassTimer` seconds. Ignored with an empty
  /// tray or while it runs.
  void EnableCompass();
  /// Closes and resets the compass, and lets the compass power-up be used again.
  void DisableCompass();

  void Start() override;
  void Update() override;
};
