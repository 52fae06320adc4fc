// Pointer events wired to functions, for templates and scenes (a card's press and release).
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.hpp"
#include "platform/ui/IBeginDragHandler.hpp"
#include "platform/ui/IDragHandler.hpp"
#include "platform/ui/IDropHandler.hpp"
#include "platform/ui/IEndDragHandler.hpp"
#include "platform/ui/IPointerClickHandler.hpp"
#include "platform/ui/IPointerDownHandler.hpp"
#include "platform/ui/IPointerEnterHandler.hpp"
#include "platform/ui/IPointerExitHandler.hpp"
#include "platform/ui/IPointerUpHandler.hpp"

namespace engine {

enum class EventTriggerType {
  kPointerEnter,
  kPointerExit,
  kPointerDown,
  kPointerUp,
  kPointerClick,
  kBeginDrag,
  kDrag,
  kEndDrag,
  kDrop,
};

/// Calls the functions added for an event kind, in order. A trigger takes part only in the
/// kinds it has functions for: a trigger wired for pointer down and up does not take the drags
/// that a scroll view above it wants.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
 public:
  /// Defined with the type's field list, so that every program using a EventTrigger keeps it.
  ~EventTrigger() override;
  using Callback = std::function<void(PointerEventData&)>;

  /// Adds `fn` for events of kind `type`; an empty function is ignored.
  void Add(EventTriggerType type, Callback fn);
  /// Shorthand for wiring a plain operation (`card->PointerDown()`).
  void Add(EventTriggerType type, std::function<void()> fn);
  /// Whether some function is wired for `type`.
  bool Handles(EventTriggerType type) const;
  void Clear() { entries_.clear(); }

  void OnPointerEnter(PointerEventData& d) override { Fire(EventTriggerType::kPointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Fire(EventTriggerType::kPointerExit, d); }
  void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::kPointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::kPointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::kPointerClick, d); }
  void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::kBeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::kDrag, d); }
  void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::kEndDrag, d); }
  void OnDrop(PointerEventData& d) override { Fire(EventTriggerType::kDrop, d); }

 private:
  void Fire(EventTriggerType type, PointerEventData& d);
  std::vector<std::pair<EventTriggerType, Callback>> entries_;
};

}  // namespace engine
