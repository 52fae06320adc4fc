/*
 * Moves a content rectangle vertically behind a viewport. Drag events and the normalized setter
 * both go through `ScrollBy`, which shifts the content's transform and then calls `Clamp` to pull
 * it back within bounds. `LateUpdate` clamps again each time it runs, and `dragging_` links the
 * three drag handlers.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>

#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/UiRect.hpp"

namespace engine {

PC_INSPECT(ScrollRect, content, viewport, vertical, clipChildren)
PC_INSPECT_COMPUTED(ScrollRect, "enabled", [](const ScrollRect& s) { return s.enabled(); })
PC_INSPECT_COMPUTED(ScrollRect, "verticalNormalizedPosition",
                    [](const ScrollRect& s) { return s.verticalNormalizedPosition(); })

UiRect* ScrollRect::ViewRect() const {
  if (UiRect* v = viewport.get()) return v;
  return gameObject()->GetComponent<UiRect>();
}

Rect ScrollRect::ClipRect() const {
  UiRect* v = ViewRect();
  return v ? v->ScreenRect() : Rect();
}

// With a view 400 high and content 1000 high, the range is 600; content whose top is 150 above the
// view's top gives 1 - 150/600 = 0.75.
float ScrollRect::verticalNormalizedPosition() const {
  UiRect* v = ViewRect();
  UiRect* c = content.get();
  if (!v || !c) return 1;
  Rect view = v->ScreenRect(), r = c->ScreenRect();
  float range = r.height - view.height;
  // Content that fits has no range to divide by, so it counts as being at the top.
  if (range <= 0) return 1;
  return Clamp01(1 - (r.yMax() - view.yMax()) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  UiRect* v = ViewRect();
  UiRect* c = content.get();
  if (!v || !c) return;
  Rect view = v->ScreenRect(), r = c->ScreenRect();
  float range = std::max(0.0f, r.height - view.height);
  float wantTop = view.yMax() + (1 - Clamp01(value)) * range;
  ScrollBy(wantTop - r.yMax());
}

void ScrollRect::ScrollBy(float dy) {
  UiRect* c = content.get();
  if (!c) return;
  Transform* t = c->transform();
  t->SetPosition(t->position() + Vec3{0, dy, 0});
  Clamp();
}

void ScrollRect::Clamp() {
  UiRect* v = ViewRect();
  UiRect* c = content.get();
  if (!v || !c) return;
  Rect view = v->ScreenRect(), r = c->ScreenRect();
  float shift = 0;
  // This case comes first because short content cannot satisfy both edge rules; taller content can
  // break only one of them at a time.
  if (r.height <= view.height) {
    shift = view.yMax() - r.yMax();  // short content rests against the top
  } else if (r.yMax() < view.yMax()) {
    shift = view.yMax() - r.yMax();
  } else if (r.y > view.y) {
    shift = view.y - r.y;
  }
  if (shift != 0) {
    Transform* t = c->transform();
    t->SetPosition(t->position() + Vec3{0, shift, 0});
  }
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (dragging_ && vertical) ScrollBy(eventData.delta.y);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  // The content may have grown or shrunk (lines added or removed): keep it within bounds.
  Clamp();
}

}  // namespace engine
