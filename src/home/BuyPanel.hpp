// The home screen's panel that offers to unlock a locked pack whose stars needed are reached.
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

/// Opened and closed by the pack list. Sits on an object that stays active; the panel itself is
/// the object of `CanvasGroup`, hidden while closed. Opening: a 0.2 s fade in, then the body
/// scales in over 0.25 s; closing is immediate.
class BuyPanel : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  engine::Ref<engine::CanvasGroup> CanvasGroup;
  /// The pack's grey picture, its title and its stars needed.
  engine::Ref<engine::Image> WorldImage;
  engine::Ref<engine::Text> WorldName;
  engine::Ref<engine::Text> Amount;
  /// Texts of the guided form (not used by the game's flow).
  engine::Ref<engine::Text> UnlockText;
  engine::Ref<engine::Text> Info;
  /// The body that scales in.
  engine::Ref<engine::SceneObject> Container;
  engine::Ref<engine::SceneObject> StarImage;
  engine::Ref<engine::SceneObject> HandClick;
  engine::Ref<engine::SceneObject> closeButton;

  /// Closes the panel at once (hidden, transparent, body at scale 0).
  void DisableAllItems();
  /// Fills the panel from the pack's record and opens it (again from opacity 0 when open).
  void InitPanel(const PackData& packData);

  void Awake() override;
};
