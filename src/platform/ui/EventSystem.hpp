// Routes the pointer to the interface: presses, releases, taps, drags and drops.
#pragma once

#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/UiDrawItem.hpp"
#include "platform/ui/UiRaycastHit.hpp"

namespace engine {

class Engine;

/// The engine's event system, created on first use (every `Canvas` asks for it). Each frame, in
/// the UI event phase, it reads the pointer from `Input` (with touch support the first finger,
/// otherwise the left mouse button) and sends events to components that implement the handler
/// interfaces (`IPointerDownHandler`, ... ) or carry an `EventTrigger`:
///
/// - press: pointer down to the first object, from the top-most hit up through its parents,
///   that handles it (or, if none does, that handles click); that object is the pressed object;
/// - moving past `dragThreshold` while pressed: begin drag, then drag, to the nearest drag
///   handler above the hit that was pressed; drag again on every frame the pointer moves;
/// - release: pointer up to the pressed object; click to it when no drag began and the pointer
///   is still over it; drop to the first drop handler above the hit under the pointer, and end
///   drag to the dragged object, when a drag was going on;
/// - a press that found nothing to press (no down, click or drag handler) and is released within
///   `dragThreshold` of where it came down clicks the click handler under the pointer at the
///   release: a button that grew or slid in under a still finger (a panel opening) takes the tap;
/// - enter and exit as the pointer comes over and leaves objects.
///
/// Only enabled components on active objects receive events; every such handler on the found
/// object receives it, in component order. Objects hidden, under an alpha-0 group or a group that
/// blocks no raycasts, or outside their scroll view, are not hit. World-space canvases are not
/// hit. An object destroyed or hidden during a press receives nothing more.
class EventSystem {
 public:
  static EventSystem& Of(Engine& e);
  explicit EventSystem(Engine& e) : engine_(&e) {}

  /// Pixels the pointer must move while pressed before a drag begins.
  float dragThreshold = 10;
  /// False: no events are sent (hits can still be queried).
  bool enabled = true;

  /// Every raycast-target element under `screenPos` (logical pixels) on the screen-overlay
  /// canvases, top-most first. See `UiRaycastHit` for lifetime.
  std::vector<UiRaycastHit> RaycastAll(Vec2 screenPos) const;
  /// True while the pointer is over some raycast-target element.
  bool IsPointerOverGameObject() const;

  /// The object that took the current press; null when the pointer is up.
  SceneObject* pressedObject() const { return pressed_.get(); }
  /// The object being dragged; null when no drag is going on.
  SceneObject* draggedObject() const { return dragging_ ? drag_.get() : nullptr; }

  /// The UI event phase of a frame. The engine calls it; exposed for tests without frames.
  void Process();

 private:
  void Press(Vec2 pos, int pointerId);
  void Move(Vec2 pos);
  void Release(Vec2 pos);
  void UpdateHover(SceneObject* top, bool pointerPresent);
  PointerEventData MakeData(SceneObject* under) const;
  SceneObject* TopHit(Vec2 pos) const;

  Engine* engine_;
  bool down_ = false;
  int pointerId_ = -1;
  Vec2 position_;
  Vec2 lastPosition_;
  Vec2 delta_;
  Vec2 pressPosition_;
  double pressTime_ = 0;
  bool dragging_ = false;
  bool pressFoundNothing_ = false;  // the press hit no down, click or drag handler
  Ref<SceneObject> pressHit_;       // the top-most hit at the press
  Ref<SceneObject> pressed_;        // took pointer down (or click)
  Ref<SceneObject> clickTarget_;
  Ref<SceneObject> drag_;                  // the drag handler found at the press
  std::vector<Ref<SceneObject>> hovered_;  // the hit and its parents the pointer is over
  // Kept between frames so that the hover test every frame allocates nothing.
  mutable std::vector<UiDrawItem> items_;
  std::vector<SceneObject*> chain_;
};

}  // namespace engine
