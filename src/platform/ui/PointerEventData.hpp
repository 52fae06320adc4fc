// What a pointer event tells its handler: where the pointer is, where it was pressed, and which
// objects take part.
#pragma once

#include "platform/Math.hpp"

namespace engine {

class SceneObject;

/// Valid only inside the handler it is passed to: copy out what you keep. Positions are logical
/// screen pixels (origin bottom-left, y up). Object pointers may be null.
struct PointerEventData {
  /// The pointer now.
  Vec2 position;
  /// Movement since the previous frame.
  Vec2 delta;
  /// Where the press began.
  Vec2 pressPosition;
  /// The finger id for touches; -1 for the left mouse button.
  int pointerId = -1;
  /// Mouse button: 0 (left; also touches).
  int button = 0;
  /// The object that received the press (pointer down, or click when nothing takes the down).
  SceneObject* pressedObject = nullptr;
  /// The object being dragged (it received begin drag); null before a drag begins.
  SceneObject* draggedObject = nullptr;
  /// The top-most hit object under the pointer now; null over no interface.
  SceneObject* objectUnderPointer = nullptr;
  /// A drag is in progress (the pointer moved past the drag threshold while pressed).
  bool dragging = false;
  /// Frame time (seconds since start) when the press began.
  double pressTime = 0;
};

}  // namespace engine
