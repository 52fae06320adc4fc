// The base of everything the interface draws: a colour and whether it catches the pointer.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

class UiRect;

/// A drawn interface element (`Image`, `Text`). It needs a `UiRect` on the same object for its
/// size, and a `Canvas` above it (or on it) to be drawn or hit at all.
class Graphic : public Component {
 public:
  /// Defined with the type's field list, so that every program using a Graphic keeps it.
  ~Graphic() override;
  /// Tint and opacity; the drawn alpha is `color.a` times the groups' alpha above (see
  /// `CanvasGroup::EffectiveAlpha`). A colour alpha of 0 still catches the pointer, so a
  /// transparent image can serve as a touch area.
  Color color = Color::White();
  /// Whether the pointer can hit this element (see `EventSystem::RaycastAll`).
  bool raycastTarget = true;

  /// The rectangle on the same object, or null when there is none.
  UiRect* rect() const;
};

}  // namespace engine
