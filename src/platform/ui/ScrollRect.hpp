// A scroll view: content taller than its viewport that the player drags up and down.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/IBeginDragHandler.hpp"
#include "platform/ui/IDragHandler.hpp"
#include "platform/ui/IEndDragHandler.hpp"
#include "platform/ui/Rect.hpp"

namespace engine {

class UiRect;

/// Drags anywhere inside the view (that no child takes for itself) move `content` vertically,
/// held within its bounds: its top edge never goes below the viewport's top, and its bottom edge
/// never above the viewport's bottom once it is taller than the viewport. While the component is
/// disabled, drags are not taken and the content stays put; the viewport still clips.
/// Drawing and hits of everything under the view are clipped to the viewport.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  /// The moving part (usually a child with a `VerticalLayoutGroup`). Null: nothing scrolls.
  Ref<UiRect> content;
  /// The visible window; null: the rectangle on this object.
  Ref<UiRect> viewport;
  bool vertical = true;
  /// Clip drawing and hits of the children to the viewport.
  bool clipChildren = true;

  /// The viewport's screen rectangle (logical pixels); the renderer clips to it.
  Rect ClipRect() const;
  /// 1 at the top of the content, 0 at the bottom; 1 when the content fits.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  /// Moves the content by `dy` logical pixels (positive: content up), within its bounds.
  void ScrollBy(float dy);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void LateUpdate() override;

 private:
  UiRect* ViewRect() const;
  void Clamp();
  bool dragging_ = false;
};

}  // namespace engine
