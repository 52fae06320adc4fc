/*
 * Steers the main camera's field of view and local position from LateUpdate. Each pass first
 * derives the pan bounds from the current field of view; both the pan step and the correction
 * after a zoom clamp to them, so a zoom is held to the bounds computed before it. A pan needs a
 * zoomed view and a drag reported by SwipeControls at the moment of the press, and ends with the
 * release.
 */
#include "camera/PanZoom.hpp"

#include "camera/SwipeControls.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"

using engine::Clamp;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

engine::Ref<PanZoom> PanZoom::i;

namespace {

// The camera rides at this local height over its parent.
constexpr float kCameraHeight = 10.0f;
// Pixels of pinch to degrees of field of view.
constexpr float kPinchScale = 0.01f;

}  // namespace

void PanZoom::Awake() {
  i = this;
}

void PanZoom::Start() {
  isZoomed = false;
  cam = engine::Camera::main(engine());
  maxZoomOut = cameraStartSize;
  startYpos = transform()->localPosition().z;
  if (cam) cam->fieldOfView = cameraStartSize;
}

void PanZoom::LateUpdate() {
  if (!cam) return;
  Input& in = Input::Of(engine());
  // The pan area grows as the view narrows; at the starting field of view it is a single point.
  float c = (cameraStartSize - cam->fieldOfView) * 0.5f;
  // Starting at 73 degrees and now at 33, both half-extents are 20.
  cameraClampValues = {c, c};

  if (in.GetMouseButtonDown(0) && isZoomed && _swipeControls && _swipeControls->isDragging) {
    shouldDrag = true;
    Vec2 p = in.mousePosition();
    touchStart = cam->ScreenToWorldPoint({p.x, p.y, 0});
  }
  if (in.touchCount() == 2 && shouldDrag) {
    engine::Touch t0 = in.GetTouch(0);
    engine::Touch t1 = in.GetTouch(1);
    float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Length();
    float current = (t0.position - t1.position).Length();
    // Fingers moving apart give a positive value, which narrows the view: 100 pixels take off one
    // degree.
    Zoom((current - previous) * kPinchScale);
  } else if (in.touchCount() != 2 && in.GetMouseButton(0) && shouldDrag) {
    Dvalidate();
  }
  if (in.GetMouseButtonUp(0)) shouldDrag = false;
  Zoom(in.GetAxis("Mouse ScrollWheel"));
}

void PanZoom::Dvalidate() {
  if (!cam) return;
  Vec2 pointer = Input::Of(engine()).mousePosition();
  float k = dragspeed * engine().time().deltaTime;
  Vec2 c = cameraClampValues;
  // The position is worked out from the press point, not added to the last one. With zero bounds
  // it collapses to x = 0 and z = startYpos.
  float x = Clamp(touchStart.x - (touchStart.x - pointer.x) * k, -c.x, c.x);
  float z = Clamp(touchStart.z - (touchStart.y - pointer.y) * k, -c.y, c.y);
  cam->transform()->SetLocalPosition({x, kCameraHeight, startYpos + z});
}

void PanZoom::Zoom(float increment) {
  if (increment == 0 || !cam) return;
  cam->fieldOfView = Clamp(cam->fieldOfView - increment, minZoomOut, maxZoomOut);
  isZoomed = cam->fieldOfView < maxZoomOut;
  engine::Transform* t = cam->transform();
  float z = t->localPosition().z;
  // Reaches 1 at the narrowest view, where the offset below vanishes; with a minimum of 1 and a
  // view of 4 degrees it is 0.25, leaving three quarters of it.
  float near = engine::Clamp01(minZoomOut / cam->fieldOfView);
  Vec3 local = Vec3{0, kCameraHeight * z, startYpos * z} * (1 - near);
  local.y = kCameraHeight;
  t->SetLocalPosition(local);
  Validate();
}

// Runs at the end of Zoom, which has already made sure that `cam` is set.
void PanZoom::Validate() {
  engine::Transform* t = cam->transform();
  Vec3 p = t->localPosition();
  Vec2 c = cameraClampValues;
  t->SetLocalPosition({Clamp(p.x, -c.x, c.x), kCameraHeight, startYpos + Clamp(p.z, -c.y, c.y)});
}

PC_INSPECT(PanZoom, dragspeed, touchStart, shouldDrag, minZoomOut, maxZoomOut, cameraClampValues,
           cameraStartSize, startYpos, isZoomed)
