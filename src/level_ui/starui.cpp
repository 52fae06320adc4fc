/*
 * Drives a star purely through its scale: Awake collapses it, and rotateStars grows it back with a
 * slight overshoot.
 */
#include "level_ui/starui.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"

PC_INSPECT(starui)

void starui::Awake() {
  transform()->SetLocalScale(engine::Vec3::Zero());
}

void starui::rotateStars(float speed) {
  engine::Tweens::Of(engine()).Scale(transform(), 1.0f, speed).SetEase(engine::Ease::OutBack);
}
