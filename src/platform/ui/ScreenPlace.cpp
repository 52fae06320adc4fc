/*
 * Places an interface object from the screen's size and safe area, either by anchor, by spanning a
 * height, or by scaling a reference layout. `LateUpdate` reapplies the place only when the
 * screen's change count differs from the one `Apply` last stored.
 */
#include "platform/ui/ScreenPlace.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Screen.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/UiRect.hpp"

namespace engine {

PC_INSPECT(ScreenPlace, offset, stretchWidth, stretchHeight, grow, spanHeight, spanMargins,
           scaleFromReference)

void ScreenPlace::LateUpdate() {
  if (applied_ != Screen::Of(engine()).changes()) Apply();
}

void ScreenPlace::Apply() {
  const Screen& screen = Screen::Of(engine());
  applied_ = screen.changes();
  const Vec2 size = screen.size();
  const SafeInsets safe = screen.safeArea();
  // Middle of the safe width: on a 1000 wide screen with insets 100 and 0, this is 550.
  const float midX = safe.left + (size.x - safe.left - safe.right) * 0.5f;
  Vec2 at{midX, size.y * 0.5f};
  if (anchor == ScreenAnchor::kTop) at.y = size.y - safe.top;
  if (anchor == ScreenAnchor::kBottom) at.y = safe.bottom;
  if (anchor == ScreenAnchor::kCentre) at.x = size.x * 0.5f;
  Transform* t = transform();
  if (scaleFromReference) {
    t->SetPosition({0, 0, t->position().z});
    t->SetLocalScale({size.x / Screen::kReferenceWidth, size.y / Screen::kReferenceHeight, 1});
    return;
  }
  // With height 1920, insets 40 bottom and 100 top, and margins 10 and 20, the span runs 50 to
  // 1800: centre 925, height 1750.
  if (spanHeight) {
    const float lo = safe.bottom + spanMargins.x, hi = size.y - safe.top - spanMargins.y;
    at.y = (lo + hi) * 0.5f;
    if (UiRect* r = gameObject()->GetComponent<UiRect>()) r->size.y = std::max(1.0f, hi - lo);
  }
  t->SetPosition({at.x + offset.x, at.y + offset.y, t->position().z});
  if (UiRect* r = gameObject()->GetComponent<UiRect>()) {
    if (stretchWidth) r->size.x = size.x + grow.x;
    if (stretchHeight) r->size.y = size.y + grow.y;
  }
}

}  // namespace engine
