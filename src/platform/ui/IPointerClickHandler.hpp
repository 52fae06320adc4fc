// Implemented by a component that wants taps: a press and a release on its object, no drag.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent at release when no drag began and the pointer is still over the object that was pressed.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
