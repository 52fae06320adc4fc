// The home screen's panel that tells how many stars a locked pack needs when they fall short.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
}  // namespace engine
struct PackData;

/// Opened and closed by the pack list; opens and closes like `BuyPanel`.
class InfoPanel : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::Ref<engine::Text> Amount;
  engine::Ref<engine::Text> WorldName;
  engine::Ref<engine::Image> WorldImage;
  engine::Ref<engine::SceneObject> Container;

  /// Closes the panel at once.
  void DisableAllItems();
  /// Fills the panel (grey picture, title, stars needed) and opens it.
  void InitPanel(const PackData& packData);

  void Awake() override;
};
