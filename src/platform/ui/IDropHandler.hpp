// Implemented by a component that accepts drags released over its object.
#pragma once

#include "platform/ui/PointerEventData.hpp"

namespace engine {

/// Sent at the release of a drag to the first drop handler from the top-most hit under the pointer
/// upwards, if there is one.
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  /// Called in the frame's UI event phase; `eventData` is valid only during the call.
  virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
