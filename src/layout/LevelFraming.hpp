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
  /// bounds are `minClamp`..`maxClamp` and whose seated figures' middles stand at `seats`
  /// (world), the followed point moving on the plane at `height`. Returns each seat's centring
  /// point (`Centring`), where the followed point shows that seat in the middle of the view. The
  /// bounds become the authored ones cut to those points' extent plus `margin`, and then grown
  /// to hold every one of them, so that the player can always bring any seat to the middle.
  static std::vector<engine::Vec2> PanBounds(engine::Vec2& minClamp, engine::Vec2& maxClamp,
                                             const std::vector<engine::Vec3>& seats, float height,
                                             float margin = 0);

  /// Share of the screen's half width (as 9:16 shows it) the followed point may stray from the
  /// nearest seat's centring point.
  static constexpr float kReachShare = 0.65f;
  /// How far (world units) the followed point may stray from the nearest seat's centring point
  /// at a lens that shows `effectiveFov` degrees up the screen on a screen of `aspect` (width
  /// over height): the seat then stays well inside the screen across and the free view up.
  static float PanReach(float effectiveFov, float aspect);
  /// `p` (x: world X, y: world Z) within `lo`..`hi`, then within `reach` of one of `centres`
  /// (moved straight towards the nearest one when it is not): the followed point of a pan at
  /// every zoom. No centres: the box alone.
  static engine::Vec2 ClampPan(engine::Vec2 p, engine::Vec2 lo, engine::Vec2 hi,
                               const std::vector<engine::Vec2>& centres, float reach);

  /// Share of the way to the farthest seat a pan may go at the opening lens.
  static constexpr float kHomeShare = 0.25f;
  /// The followed point of a pan at the lens `fov` (degrees as authored, widened by `fitAspect`
  /// on a screen of `aspect`) in a level whose zoom runs from `closest` to `widest` (the opening
  /// lens) and whose opening view follows `home`: first kept within a distance of `home` that is
  /// `kHomeShare` of the way to the farthest seat at the opening lens and all of it at the
  /// closest one (growing with the zoom's magnification), so that the level stays in sight
  /// zoomed out, then `ClampPan`.
  static engine::Vec2 KeepPan(engine::Vec2 p, engine::Vec2 lo, engine::Vec2 hi,
                              const std::vector<engine::Vec2>& centres, engine::Vec2 home,
                              float fov, float closest, float widest, float fitAspect,
                              float aspect);

  /// The player's view with the followed point at `target` (world) and the lens at `fov`, with
  /// the lens shift of `opening` (the level's opening view on the same screen).
  static View Panned(const View& opening, engine::Vec3 target, float fov);

  /// How high a seated figure's middle stands over its seat's hold point (world units).
  static constexpr float kFigureMiddle = 0.45f;
  /// Screen pixels kept free around what the opening view frames, inside `layout.view`.
  static constexpr float kFrameMargin = 24;

  /// The opening view of a level that must show `points` (world): from the usual direction, the
  /// followed point on the plane at height `height` (the level's `CameraCenter` height) where
  /// the points' picture is centred in `layout.view` (across, on the screen's middle line, the
  /// view's side nearer to it bounding both halves), and the lens as narrow as keeps them all
  /// inside it with `kFrameMargin` to spare, but never narrower than `closest` (the level's
  /// `MinFov`, degrees as authored). The lens is given as authored for 9:16 (`fov`, with
  /// `fitAspect`), so the zoom between it and `MinFov` means the same on every shape. No points:
  /// `Opening(fallbackCentre, fallbackFov, ...)`.
  static View Framed(const std::vector<engine::Vec3>& points, float height, float closest,
                     engine::Vec3 fallbackCentre, float fallbackFov, engine::Vec2 screen,
                     const HudLayout::Rects& layout);
  /// The point a view follows (world, at the height of `view`'s followed point) that shows
  /// `world` at the middle of the screen's axis (the middle of `layout.view` after the shift).
  static engine::Vec3 Centring(engine::Vec3 world, float height);

  /// The opening view of a level whose camera centre is `centre` (the level's `CameraCenter`,
  /// where the level is placed) and whose widest lens is `maxFov` (`MaxFov`), on a `screen` with
  /// the display `layout`: the lens shift puts `centre` in the middle of `layout.view`. The
  /// shift stays while the player zooms and pans, so the picture never jumps.
  static View Opening(engine::Vec3 centre, float maxFov, engine::Vec2 screen,
                      const HudLayout::Rects& layout);
};
