/*
 * Stacks the active children downwards from the parent's origin each frame, skipping hidden ones
 * so that they leave no gap.
 */
#include "app/PackListLayout.hpp"

#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/UiRect.hpp"

void PackListLayout::LateUpdate() {
  float y = -top;
  int shown = 0;
  for (engine::Transform* child : transform()->children()) {
    if (!child->gameObject()->activeSelf()) continue;
    // The position is a card's centre: -185 for the first, -555 for the second.
    child->SetLocalPosition({0, y - cardHeight / 2, child->localPosition().z});
    y -= cardHeight + spacing;
    ++shown;
  }
  if (auto* rect = gameObject()->GetComponent<engine::UiRect>())
    rect->size.y = top + shown * (cardHeight + spacing);
}
