// Opacity and input switches shared by an interface object and everything under it.
#pragma once

#include "platform/Component.hpp"

namespace engine {

class SceneObject;

/// A group's alpha multiplies down the tree: a child under two groups at 0.5 is drawn at 0.25 of
/// its own colour. A group at alpha 0 is hidden and blocks nothing: nothing under it is hit by
/// the pointer. Disabled groups have no effect.
class CanvasGroup : public Component {
 public:
  /// Defined with the type's field list, so that every program using a CanvasGroup keeps it.
  ~CanvasGroup() override;
  /// Opacity, 0..1 (values outside are used limited to 0..1).
  float alpha = 1.0f;
  /// False: buttons under the group ignore taps.
  bool interactable = true;
  /// False: nothing under the group is hit by the pointer (clicks go through to what lies below).
  bool blocksRaycasts = true;

  /// Product of the alphas of every enabled group on `obj` and above it, 0..1. Null: 1.
  static float EffectiveAlpha(const SceneObject* obj);
  /// False when some enabled group on or above `obj` has `interactable` false. Null: true.
  static bool IsInteractable(const SceneObject* obj);
  /// False when some enabled group on or above `obj` has alpha 0 or `blocksRaycasts` false.
  /// Null: true.
  static bool BlocksRaycasts(const SceneObject* obj);
};

}  // namespace engine
