#include "level/Slots.hpp"

#include "level/DraggableObject.hpp"
#include "level/LevelInspect.hpp"
#include "platform/Camera.hpp"
#include "platform/Collider.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Outline.hpp"
#include "platform/ParticleSystem.hpp"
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
  StartCoroutine(RestoreOutlineColour(remembered));
}

engine::Task Slots::RestoreOutlineColour(engine::Color c) {
  co_await engine::Wait(0.5f);
  isOnTop = false;
  for (auto& o : oulineObjects)
    if (o) o->OutlineColor = c;
}

void Slots::HighlightHint() {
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
