// Lays the level's heads-up display out on the screen it has (`HudLayout`): the top bar at the
// top, the tray, the hint list and the power-ups at the bottom, and the player's camera framing
// the level in the part between them (`LevelFraming`).
#pragma once

#include "layout/HudLayout.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Camera;
class ScrollRect;
class SceneObject;
class Text;
class Transform;
class UiRect;
}  // namespace engine
class CardTray;
class SwipeControls;

/// On its own object in the level scene; every field is authored there. After the frame's
/// updates and tweens it sizes each hint line to its wrapped text, then places the display's
/// parts and sets the main camera's lens for the screen's shape. The parts are sized once per
/// level for the most cards and the longest hint list any of its sets shows, so nothing moves
/// under the player's finger when a set comes in. Null fields are skipped.
class DisplayLayout : public engine::Component {
 public:
  /// The full-screen panel the parts below hang under (the display's `InGamePanel`).
  engine::Ref<engine::UiRect> panel;
  /// Parts placed at the middle of their `HudLayout` rectangle.
  engine::Ref<engine::Transform> topBar;
  engine::Ref<engine::Transform> powerUps;
  /// The tray's backdrop (from the screen's bottom edge up) and the tray the cards sit in.
  engine::Ref<engine::UiRect> trayBack;
  engine::Ref<CardTray> tray;
  /// The hint list's backdrop, its viewport (with the scroll view) and the content that holds
  /// the lines (pivot at its top).
  engine::Ref<engine::UiRect> hintBack;
  engine::Ref<engine::UiRect> hintView;
  engine::Ref<engine::UiRect> hintContent;
  engine::Ref<engine::ScrollRect> hintScroll;
  /// The scroll bar and the "More below" cue, shown only while some lines are out of sight.
  engine::Ref<engine::SceneObject> scrollBar;
  engine::Ref<engine::SceneObject> moreCue;
  /// The main camera and the camera control whose level centre and widest lens it frames.
  engine::Ref<engine::Camera> camera;
  engine::Ref<SwipeControls> controls;
  /// Font size of the hint lines' text (logical pixels) and the gap between two lines.
  float hintFontSize = 42;
  float hintSpacing = 2;
  /// Width the hint lines' text wraps at (logical pixels).
  float hintTextWidth = 920;

  /// The layout as last applied.
  const HudLayout::Rects& rects() const { return rects_; }

  void LateUpdate() override;
  /// Sizes the hint lines and places everything now.
  void LayoutNow();

 private:
  float FitHintLines();
  /// Frames the level's opening view for the screen (`LevelFraming::Framed`) and makes it the
  /// camera control's start, its home and its widest zoom.
  void FrameOpening(engine::Vec2 size);
  /// The most cards and the tallest hint list (logical pixels) the level ever shows at once.
  bool PlanLevel();
  HudLayout::Rects rects_;
  bool planned_ = false;
  int plannedCards_ = 0;
  float plannedHints_ = 0;
  // What the opening view was last framed for: the screen's size and the free view.
  float framedFor_[6] = {};
  const void* framedLevel_ = nullptr;
  bool framed_ = false;
};
