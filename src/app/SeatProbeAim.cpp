#include "app/SeatProbeAim.hpp"

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Transform.hpp"

void SeatProbeAim::Update() {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!probe || !cam) return;
  // The ground point the card placed this figure for.
  engine::Vec3 ground = transform()->position() + engine::Vec3{0, -1, 1};
  engine::Vec3 eye = cam->transform()->position();
  engine::Vec3 sight = ground - eye;
  if (sight.y > -1e-4f) return;  // a camera looking up never sees the floor
  float t = (startHeight - eye.y) / sight.y;
  if (t < 0) t = 0;
  probe->SetPosition(eye + sight * t);
  probe->SetRotation(engine::Quat::LookRotation(sight));
}
