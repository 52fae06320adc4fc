// Implemented by a component that wants to hear when a drag of its object ends.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent at release (after drop) to the object that received begin drag.
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
