#include "app/CompassArrowFace.hpp"

#include <cmath>

#include "platform/Math.hpp"
#include "platform/Transform.hpp"

void CompassArrowFace::LateUpdate() {
  engine::Transform* pivot = transform()->parent();
  if (!pivot) return;
  engine::Vec3 f = pivot->forward();
  // Looking straight into the screen gives no direction on it: keep the last one.
  if (f.x * f.x + f.y * f.y < 1e-8f) return;
  float degrees = std::atan2(f.y, f.x) * engine::kRad2Deg;
  transform()->SetRotation(engine::Quat::Euler(0, 0, degrees));
}
