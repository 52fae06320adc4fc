/*
 * Stacks child rectangles downwards inside the group's own rectangle. `LayoutNow` optionally
 * refits the group's height, then measures the stack through `ContentHeight`, which also refreshes
 * the shared list `kids_`, and finally walks that list to set positions. It runs on enable and in
 * `LateUpdate`, so children added, hidden or resized are picked up.
 */
#include "platform/ui/VerticalLayoutGroup.hpp"

#include <cmath>
#include <vector>

#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/UiRect.hpp"

namespace engine {

PC_INSPECT(VerticalLayoutGroup, spacing, childAlignment, childControlWidth, fitHeightToContent)

namespace {

void LaidOutChildren(const Transform* t, std::vector<UiRect*>& out) {
  out.clear();
  for (Transform* k : t->children()) {
    SceneObject* o = k->gameObject();
    // Inactive and dying children take no space, and no spacing is counted for them.
    if (!o->activeSelf() || o->isDestroying()) continue;
    if (UiRect* r = o->GetComponent<UiRect>()) out.push_back(r);
  }
}

int Column(ChildAlignment a) {
  return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(ChildAlignment a) {
  return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

float VerticalLayoutGroup::ContentHeight() const {
  LaidOutChildren(transform(), kids_);
  const std::vector<UiRect*>& kids = kids_;
  float h = padding.top + padding.bottom;
  for (size_t i = 0; i < kids.size(); ++i) {
    h += kids[i]->size.y * std::fabs(kids[i]->transform()->localScale().y);
    // Spacing goes between children only: three children get two gaps.
    if (i + 1 < kids.size()) h += spacing;
  }
  return h;
}

void VerticalLayoutGroup::LayoutNow() {
  UiRect* self = gameObject()->GetComponent<UiRect>();
  if (!self) return;
  if (fitHeightToContent) {
    // Grow or shrink downwards: the top edge stays where it is.
    Transform* t = transform();
    float sy = std::fabs(t->localScale().y);
    Vec3 p = t->localPosition();
    // With pivot 0.5, scale 1, y 0 and height 100, the top is at 50; growing to 300 moves y to
    // -100, and the top is still 50.
    float top = p.y + (1 - self->pivot.y) * self->size.y * sy;
    self->size.y = ContentHeight();
    p.y = top - (1 - self->pivot.y) * self->size.y * sy;
    t->SetLocalPosition(p);
  }
  const float w = self->size.x, h = self->size.y;
  // Edges are measured from the group's pivot, the origin of its children's local positions: width
  // 200, pivot 0.5 and padding 10 give -90 and 90.
  const float left = -self->pivot.x * w + padding.left;
  const float right = (1 - self->pivot.x) * w - padding.right;
  const float top = (1 - self->pivot.y) * h - padding.top;
  const float inner = std::max(0.0f, right - left);

  float used = ContentHeight() - padding.top - padding.bottom;
  // ContentHeight has just listed the children into kids_.
  const std::vector<UiRect*>& kids = kids_;
  float free = h - padding.top - padding.bottom - used;
  int row = Row(childAlignment), col = Column(childAlignment);
  // With 60 free, the stack starts at the top, 30 below it or 60 below it. When children overflow,
  // free is negative and middle or lower stacks start above the top.
  float cursor = top - (row == 0 ? 0 : row == 1 ? free * 0.5f : free);

  for (UiRect* k : kids) {
    Transform* kt = k->transform();
    Vec3 s = kt->localScale();
    // The width must be set before `cw` is computed, since alignment and pivot offset use the
    // final width.
    if (childControlWidth) k->size.x = inner;
    float cw = k->size.x * std::fabs(s.x), ch = k->size.y * std::fabs(s.y);
    float x0 = col == 0 ? left : col == 1 ? (left + right - cw) * 0.5f : right - cw;
    Vec3 lp = kt->localPosition();
    lp.x = x0 + k->pivot.x * cw;
    lp.y = cursor - (1 - k->pivot.y) * ch;
    kt->SetLocalPosition(lp);
    cursor -= ch + spacing;
  }
}

void VerticalLayoutGroup::OnEnable() {
  LayoutNow();
}

void VerticalLayoutGroup::LateUpdate() {
  LayoutNow();
}

}  // namespace engine
