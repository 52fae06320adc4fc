#include "level_ui/CardTray.hpp"

#include <algorithm>
#include <vector>

#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"

void CardTray::LayoutNow() {
  std::vector<engine::Transform*> cards;
  for (engine::Transform* child : transform()->children())
    if (child->gameObject()->activeSelf()) cards.push_back(child);
  const int perRow = std::max(1, columns);
  const int count = static_cast<int>(cards.size());
  for (int i = 0; i < count; ++i) {
    int row = i / perRow;
    int inRow = std::min(perRow, count - row * perRow);
    int col = i % perRow;
    float x = (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * pitch.x;
    float y = firstRowY - static_cast<float>(row) * pitch.y;
    engine::Vec3 p = cards[static_cast<size_t>(i)]->localPosition();
    cards[static_cast<size_t>(i)]->SetLocalPosition({x, y, p.z});
  }
}
