// A figure's mood effects: the happy bubble after a right seat, the fail effects after a wrong one.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Ref.hpp"

namespace engine {
class CanvasGroup;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

/// On a child of the figure (the bubble holder); it destroys its own object after the bubble.
class EmojiControl : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  engine::Ref<engine::SceneObject> FailCanvas;
  engine::Ref<engine::SceneObject> DizzyEffect;
  engine::Ref<engine::SceneObject> SmokeEffect;
  engine::Ref<engine::CanvasGroup> failGrop;
  engine::Ref<engine::SpriteRenderer> Emoji;
  /// Root of the happy bubble.
  engine::Ref<engine::Transform> Parent;
  /// Pictures to pick from; at least one.
  std::vector<std::string> HappyEmojies;

  // ---- operations ----

  /// Shows a random happy picture.
  void SetHappy();
  /// The bubble grows for 1 s, stays until 2 s, shrinks for 0.25 s, then this object goes.
  void ActivateEmo();
  /// The fail sign rises and fades.
  void ActivateFailEffect();
  void EnableDizzyEffect();
  /// Waits `Duration` seconds, shrinks the bubble and destroys this object.
  engine::Task DeactivateEmoji(float Duration);

  void Start() override;
};
