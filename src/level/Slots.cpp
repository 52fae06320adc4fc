/*
 * Runs one seat: it lights its outlines, pulses as a hint, takes a seated figure, flashes red on a
 * wrong choice and works out where a fallen figure can land in view. `Update` copies `isOnTop` to
 * the outlines each frame until a hint starts or an item is placed; from then on the outlines keep
 * whatever state they were last given. `SetItem` therefore ends the hint pulse and switches the
 * outlines off itself.
 */
#include "level/Slots.hpp"

#include <cmath>

#include "level/DraggableObject.hpp"
#include "level/LevelInspect.hpp"
#include "platform/Camera.hpp"
#include "platform/Collider.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Outline.hpp"
#include "platform/ParticleSystem.hpp"
#include "platform/Ray.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/Text.hpp"

#include "content/NpcInfo.hpp"

PC_INSPECT(Slots, isOnTop, isHighlited, UsingHint, itemplaced, HoldPos, AirHoldPos, FallPos)
PC_INSPECT_COMPUTED(Slots, "colEnabled", [](const Slots& s) { return s.colEnabled(); })
// Where a finger has to let a card go to seat its figure here.
PC_INSPECT_COMPUTED(Slots, "HoldPosScreen", [](const Slots& s) -> nlohmann::json {
  engine::Camera* cam = engine::Camera::main(s.engine());
  if (!cam || !s.HoldPos) return nullptr;
  engine::Vec3 p = cam->WorldToScreenPoint(s.HoldPos->position());
  // A negative depth means the point is behind the camera, where its x and y would mislead, so
  // null is reported.
  if (p.z < 0) return nullptr;
  return engine::ToInspectJson(engine::Vec2{p.x, p.y});
})
PC_INSPECT_COMPUTED(Slots, "outlineOn", [](const Slots& s) {
  return !s.oulineObjects.empty() && s.oulineObjects.front() && s.oulineObjects.front()->enabled();
})
PC_INSPECT_COMPUTED(Slots, "outlineColor", [](const Slots& s) {
  return !s.oulineObjects.empty() && s.oulineObjects.front() ? s.oulineObjects.front()->OutlineColor
                                                             : engine::Color::White();
})

namespace {

// Height above its feet that a fallen figure's fail sign reaches at the top of its rise (world
// units), and the margin kept from the view's edges (logical pixels).
constexpr float kFallenHeight = 2.6f;
constexpr float kViewMargin = 40;

}  // namespace

// Tries a spot beside the seat first, then slides it towards the view's middle until feet and
// raised sign both fit. Returns the authored point when there is no camera or the view is 80
// pixels or less either way, as the margins would leave no room.
engine::Vec3 Slots::FallPointInView(const engine::Camera* camera, engine::Rect view) const {
  const engine::Vec3 seat = transform()->position();
  const engine::Vec3 authored = FallPos ? FallPos->position() : seat;
  if (!camera || view.width <= 2 * kViewMargin || view.height <= 2 * kViewMargin) return authored;
  const float floor = authored.y;
  engine::Vec3 off = authored - seat;
  off.y = 0;
  // The authored offset sets only the distance, not the direction; within half a unit of the seat
  // it is too short to use, and 1.1 replaces it.
  const float reach = off.SqrLength() > 0.25f ? std::sqrt(off.SqrLength()) : 1.1f;

  // The floor's directions as the camera sees them: across the screen, and towards the player.
  engine::Vec3 across = camera->transform()->right();
  across.y = 0;
  if (across.SqrLength() < 1e-6f) across = engine::Vec3::Right();
  across = across.Normalized();
  engine::Vec3 towards = camera->transform()->position() - seat;
  towards.y = 0;
  // With the camera straight above there is no direction towards it, so the spot moves only
  // sideways.
  towards = towards.SqrLength() < 1e-6f ? engine::Vec3::Zero() : towards.Normalized();

  const engine::Rect inner{view.x + kViewMargin, view.y + kViewMargin, view.width - 2 * kViewMargin,
                           view.height - 2 * kViewMargin};
  auto shown = [&](engine::Vec3 p) {
    for (engine::Vec3 q : {p, p + engine::Vec3::Up() * kFallenHeight}) {
      engine::Vec3 s = camera->WorldToScreenPoint(q);
      if (s.z <= 0 || !inner.Contains({s.x, s.y})) return false;
    }
    return true;
  };

  // Off the front corner of the seat on the side of the view's middle: in front of the seat,
  // so it does not hide the figure, and half a seat aside, short of the next seat's front.
  const engine::Vec3 onScreen = camera->WorldToScreenPoint(seat);
  // A seat at x 300 in a view centred on 540 gets 1, moving the spot right, towards the middle.
  const float side = onScreen.x <= view.center().x ? 1.0f : -1.0f;
  // With a reach of 2 the spot lies 1.1 units across and 1.5 towards the camera.
  engine::Vec3 beside = seat + across * (side * reach * 0.55f) + towards * (reach * 0.75f);
  beside.y = floor;
  if (shown(beside)) return beside;

  // Drawn in towards the floor at the view's middle, which the view always shows.
  const engine::Ray ray = camera->ScreenPointToRay(view.center());
  // A ray almost parallel to the floor would make the division below blow up; a `t` of 0 or less
  // puts the floor behind the camera.
  if (std::fabs(ray.direction.y) < 1e-4f) return beside;
  const float t = (floor - ray.origin.y) / ray.direction.y;
  if (t <= 0) return beside;
  const engine::Vec3 middle = ray.GetPoint(t);
  constexpr int kSteps = 16;
  // Step 0 has already failed as `beside`, so this tests 1/16 to 15/16 of the way and keeps the
  // first fit, the one nearest the seat.
  for (int i = 1; i < kSteps; ++i) {
    engine::Vec3 p = engine::Lerp(beside, middle, static_cast<float>(i) / kSteps);
    if (shown(p)) return p;
  }
  return middle;
}

void Slots::Awake() {
  col.Reset(gameObject()->GetComponent<engine::Collider>());
  isHighlited = false;
  SetOutlines(false);
  if (NameCardObj) NameCardObj->SetActive(false);
}

void Slots::Update() {
  if (itemplaced || UsingHint) return;
  SetOutlines(isOnTop);
}

void Slots::SetItem(DraggableObject* d_obj) {
  auto& tweens = engine::Tweens::Of(engine());
  // The hint pulse loops endlessly, so it must stop before the scale returns to one, or both would
  // drive the same transform.
  _tween.Kill();
  if (isHighlited && CarVisual) tweens.Scale(CarVisual.get(), engine::Vec3::One(), 0.1f);
  SetColEnabled(false);
  if (NameText && d_obj && d_obj->NpcInfo) NameText->text = d_obj->NpcInfo->Name;
  if (NameCardObj) NameCardObj->SetActive(true);
  itemplaced.Reset(d_obj);
  SetOutlines(false);
  for (auto& p : ConfettiParticles)
    if (p) p->Play();
  if (MainTableParent)
    tweens.PunchScale(MainTableParent.get(), {0.15f, 0.15f, 0.15f}, 0.25f, 0, 1.0f)
        .SetEase(engine::Ease::Linear);
}

void Slots::WrongSelected() {
  engine::Color remembered = engine::Color::White();
  if (!oulineObjects.empty() && oulineObjects.front())
    remembered = oulineObjects.front()->OutlineColor;
  for (auto& o : oulineObjects) {
    if (!o) continue;
    o->OutlineColor = engine::Color::Red();
    o->SetEnabled(true);
  }
  // `Update` keeps running during the wait, so outside a hint the red stays lit only while
  // `isOnTop` is true.
  StartCoroutine(RestoreOutlineColour(remembered));
}

engine::Task Slots::RestoreOutlineColour(engine::Color c) {
  co_await engine::Wait(0.5f);
  // Lets the next `Update` switch the outlines off, unless a hint holds them on.
  isOnTop = false;
  for (auto& o : oulineObjects)
    if (o) o->OutlineColor = c;
}

void Slots::HighlightHint() {
  // A second call would start another endless pulse and overwrite the only handle `SetItem` has to
  // stop the first.
  if (isHighlited) return;
  isHighlited = true;
  UsingHint = true;
  SetOutlines(true);
  if (CarVisual)
    _tween = engine::Tweens::Of(engine())
                 .Scale(CarVisual.get(), {1.15f, 1.15f, 1.15f}, 0.5f)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void Slots::ScaleEffect() {
  UsingHint = true;
  if (!CarVisual) return;
  // The tween may start after the seat is gone, so the callback checks a reference rather than
  // using `this`.
  engine::Ref<Slots> self(this);
  engine::Tweens::Of(engine())
      .PunchScale(CarVisual.get(), {0.1f, 0.1f, 0.1f}, 1.0f, 0, 1.0f)
      .SetEase(engine::Ease::Linear)
      .OnStart([self] {
        if (self) self->SetOutlines(true);
      });
}

bool Slots::colEnabled() const {
  return col && col->enabled();
}

void Slots::SetColEnabled(bool on) {
  if (col) col->SetEnabled(on);
}

void Slots::SetOutlines(bool on) {
  for (auto& o : oulineObjects)
    if (o) o->SetEnabled(on);
}
