/*
 * Zooms the main camera and moves the object that carries the component, using input read in
 * LateUpdate. Start has to run first because it derives the zoom limits from the camera's starting
 * size; wheel and pinch then share one clamp. A press records a world point and opens a pan, later
 * frames shift the object to bring that point back under the pointer, and a release or a second
 * finger closes it.
 */
#include "camera/CameraManager.hpp"

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Layers.hpp"
#include "platform/Log.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/EventSystem.hpp"

using engine::Input;
using engine::Vec2;
using engine::Vec3;

namespace {

// The pan follows the world point this far in front of the camera (world units).
constexpr float kPanDepth = 10.0f;
// Pixels of pinch to units of zoom input.
constexpr float kPinchScale = 0.01f;

// Press and drag must use the same depth, or the difference between their points would not be a
// pan distance.
Vec3 WorldUnderPointer(const engine::Camera& cam, Vec2 screen) {
  return cam.ScreenToWorldPoint({screen.x, screen.y, kPanDepth});
}

}  // namespace

void CameraManager::Start() {
  engine::Log::Of(engine()).Info(Instance()->gameObject()->name());
  takeinput = true;
  shouldDrag = true;
  if (engine::Camera* cam = engine::Camera::main(engine())) {
    // A starting size of 10 allows 5 to 15. Without a main camera the limits stay as they were.
    float size = cam->orthographicSize;
    MinMaxCameraSize = {0.5f * size, 1.5f * size};
  }
}

void CameraManager::SetSizeClamped(float size) {
  if (engine::Camera* cam = engine::Camera::main(engine()))
    cam->orthographicSize = engine::Clamp(size, MinMaxCameraSize.x, MinMaxCameraSize.y);
}

void CameraManager::LateUpdate() {
  if (!takeinput) return;
  Input& in = Input::Of(engine());
  engine::Camera* cam = engine::Camera::main(engine());

  float wheel = in.mouseScrollDelta().y;
  if (wheel != 0 && cam) SetSizeClamped(cam->orthographicSize + zoomStrength * wheel);
  if (in.touchCount() == 2) {
    // A second finger ends the pan; lifting it again does not resume it until a new press.
    shouldDrag = false;
    validMove = false;
    engine::Touch t0 = in.GetTouch(0);
    engine::Touch t1 = in.GetTouch(1);
    // Taking each finger's last movement away gives the previous gap. Fingers going from 200 to
    // 300 pixels apart yield -1, which shrinks the view size and so zooms in.
    float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Length();
    float current = (t0.position - t1.position).Length();
    float increment = (previous - current) * kPinchScale;
    if (increment != 0 && cam) SetSizeClamped(cam->orthographicSize + zoomStrength * increment);
  } else {
    shouldDrag = true;
  }

  if (!shouldDrag || !cam) return;
  if (in.GetMouseButtonDown(0)) {
    validMove = true;
    touchStart = WorldUnderPointer(*cam, in.mousePosition());
  } else if (in.GetMouseButton(0) && validMove) {
    Vec3 p = WorldUnderPointer(*cam, in.mousePosition());
    // With the press at x = 3 and the pointer now over x = 1, the object moves by +2. Its height
    // is left alone.
    Vec3 local = transform()->localPosition() + Vec3{touchStart.x - p.x, 0, touchStart.z - p.z};
    local.x = engine::Clamp(local.x, -ClampedArea.x, ClampedArea.x);
    local.z = engine::Clamp(local.z, -ClampedArea.y, ClampedArea.y);
    transform()->SetLocalPosition(local);
  } else if (in.GetMouseButtonUp(0) && validMove) {
    validMove = false;
  }
}

float CameraManager::ZoomedValue() const {
  engine::Camera* cam = engine::Camera::main(engine());
  float range = MinMaxCameraSize.y - MinMaxCameraSize.x;
  // Equal limits would divide by zero. With limits 5 and 15, a size of 10 gives 0.5.
  if (!cam || range == 0) return 0;
  return (cam->orthographicSize - MinMaxCameraSize.x) / range;
}

bool CameraManager::IsPointerOverUIElement() const {
  engine::Engine& e = engine();
  int piece = engine::Layers::Of(e).NameToLayer("UIPIECE");
  // A negative index means no layer has that name, so no hit could match.
  if (piece < 0) return false;
  for (const auto& hit : engine::EventSystem::Of(e).RaycastAll(Input::Of(e).mousePosition()))
    if (hit.layer == piece) return true;
  return false;
}

PC_INSPECT(CameraManager, zoomStrength, MinMaxCameraSize, ClampedArea, shouldDrag, validMove,
           takeinput, touchStart)
