/*
 * Places the tray's active children on a centred grid in two passes: the first counts them, the
 * second sets each position.
 */
#include "level_ui/CardTray.hpp"

#include <algorithm>
#include <vector>

#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"

void CardTray::LayoutNow() {
  // Two passes over the children rather than a list of the shown ones: no allocation per frame.
  const std::vector<engine::Transform*>& children = transform()->children();
  int count = 0;
  for (engine::Transform* child : children)
    if (child->gameObject()->activeSelf()) ++count;
  const int perRow = std::max(1, columns);
  int i = 0;
  for (engine::Transform* child : children) {
    if (!child->gameObject()->activeSelf()) continue;
    int row = i / perRow;
    // A short last row is centred by itself: with 10 cards in rows of 8, the second row holds 2,
    // at x -66 and 66.
    int inRow = std::min(perRow, count - row * perRow);
    int col = i % perRow;
    float x = (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * pitch.x;
    float y = firstRowY - static_cast<float>(row) * pitch.y;
    engine::Vec3 p = child->localPosition();
    child->SetLocalPosition({x, y, p.z});
    ++i;
  }
}
