// Implemented by a component that wants to hear when a drag starts from its object.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent once, to the nearest drag handler above the pressed hit, when the pointer has moved past
/// the drag threshold (10 px) while pressed.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
