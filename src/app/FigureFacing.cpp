/*
 * Derives the body's turn afresh from its card on waking and in every late update, so no facing
 * state is stored.
 */
#include "app/FigureFacing.hpp"

#include "level/DraggableObject.hpp"
#include "level/worldicon.hpp"
#include "platform/Transform.hpp"

void FigureFacing::Awake() {
  Face();
}

void FigureFacing::LateUpdate() {
  Face();
}

void FigureFacing::Face() {
  if (!body) return;
  const bool seated = icon && icon->curObject && icon->curObject->isCompleted;
  body->SetLocalEulerAngles({0, seated ? 0.0f : 180.0f, 0});
}
