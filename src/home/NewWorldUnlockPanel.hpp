// The level scene's panel announcing the pack just unlocked by finishing the one before it.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
}  // namespace engine
struct PackData;

/// Opened by the level controller (`UnlockNewWorld`). Opening: a 0.2 s fade in, the body scales in
/// over 0.25 s, then its one `button` over 0.25 s (0.7 s in all). The button leads home.
class NewWorldUnlockPanel : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  engine::Ref<engine::CanvasGroup> CanvasGroup;
  /// The pack's colour picture.
  engine::Ref<engine::Image> WorldImage;
  engine::Ref<engine::SceneObject> Container;
  /// The panel's one button; scales in last.
  engine::Ref<engine::SceneObject> button;

  /// Closes the panel at once (its creation does this too).
  void DisableAllItems();
  /// Shows the pack's picture and opens the panel.
  void InitPanel(const PackData& packData);

  void Awake() override;
};
