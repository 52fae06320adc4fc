// Implemented by a component that wants to hear when the pointer leaves its object.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent to each object the pointer is no longer over (also when the finger lifts).
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
