// Implemented by a component that wants to hear when the pointer is pressed on its object.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent to the first object, from the top-most hit upwards through its parents, that has an enabled
/// handler.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
