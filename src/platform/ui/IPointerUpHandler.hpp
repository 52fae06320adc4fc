// Implemented by a component that wants to hear when a press on its object ends.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent, at release, to the object that received the press, wherever the pointer is then.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
