// Implemented by a component that wants to hear when the pointer comes over its object.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent to each object, from the hit upwards, that the pointer is newly over. With touch, only
/// while a finger is down.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
