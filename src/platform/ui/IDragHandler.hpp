// Implemented by a component that follows the pointer while its object is dragged.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent on every frame the dragged pointer moves (and on the frame the drag begins), to the object
/// that received begin drag. An object is draggable when it has one of these.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
