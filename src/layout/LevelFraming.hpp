// How the player's camera frames a level when it opens, on a screen of any shape: where it
// stands, where it looks, its lens and how far the picture is shifted so that the level sits in
// the part of the screen the heads-up display leaves free. Plain functions, shared by the level
// scene's camera rig and the level tool.
#pragma once

#include <vector>

#include "layout/HudLayout.hpp"
#include "platform/Math.hpp"

/// World units, degrees and logical pixels.
class LevelFraming {
 public:
  /// Where the player's camera sits relative to the point it follows: above and on the -z side,
  /// 15.9 units away, looking at it about 55 degrees down. The followed point is on the lens's
  /// axis, so zooming keeps it where it is on the screen.
  static constexpr engine::Vec3 kDragOffset{0, 12.98f, -9.19f};
  /// The point it looks at, relative to the followed point.
  static constexpr engine::Vec3 kDragAim{0, 0, 0};
  /// The shape the levels' fields of view are authored for: 9:16. A narrower screen widens the
  /// lens so the level is as wide on it as on this shape (`engine::Camera::fitAspect`).
  static constexpr float kAuthoredAspect = 1080.0f / 1920.0f;

  /// The camera's view of a level.
  struct View {
    engine::Vec3 position;  // the camera (world)
    engine::Vec3 lookAt;    // the point at the screen's middle before the shift (world)
    float fov = 60;         // the lens as authored (the level's field of view), degrees
    float fitAspect = kAuthoredAspect;
    float lensShiftY = 0;  // see `engine::Camera::lensShiftY`
    engine::Vec2 screen{1080, 1920};

    /// The vertical field of view the lens shows on this screen (degrees).
    float EffectiveFov() const;
    /// A world point on the screen (logical pixels; z the depth in front of the camera, world
    /// units, negative behind it), as the game's camera shows it.
    engine::Vec3 ToScreen(engine::Vec3 world) const;
  };

  /// The pan bounds of the followed point (x: world X, y: world Z) for a level whose authored
  /// bounds are `minClamp`..`maxClamp` and whose seats stand at `seats` (world positions): the
  /// authored bounds cut to the seats' extent plus `margin`, so the middle of the view is always
  /// over the seats and a pan never pushes them off the screen, at any zoom. Where the two do not
  /// meet, the authored bounds are kept.
  static void PanBounds(engine::Vec2& minClamp, engine::Vec2& maxClamp,
                        const std::vector<engine::Vec3>& seats, float margin = 0);

  /// The player's view with the followed point at `target` (world) and the lens at `fov`, with
  /// the lens shift of `opening` (the level's opening view on the same screen).
  static View Panned(const View& opening, engine::Vec3 target, float fov);

  /// The opening view of a level whose camera centre is `centre` (the level's `CameraCenter`,
  /// where the level is placed) and whose widest lens is `maxFov` (`MaxFov`), on a `screen` with
  /// the display `layout`: the lens shift puts `centre` in the middle of `layout.view`. The
  /// shift stays while the player zooms and pans, so the picture never jumps.
  static View Opening(engine::Vec3 centre, float maxFov, engine::Vec2 screen,
                      const HudLayout::Rects& layout);
};
