/*
 * Drives the 3D figure of a character from drag to outcome. While dragging, a ray cast per frame
 * finds the seat below, stores it in the card's `CurrentSlot` and glides the visible body towards
 * it. A drop then ends in one of two ways: settling on the seat, or a fall that costs a heart and
 * hands control back through a callback. The root and the body move separately, so settling and
 * falling first bring the body back to its resting place under the root.
 */
#include "level/worldicon.hpp"

#include <utility>

#include "content/WorldType.hpp"
#include "feedback/HapticController.hpp"
#include "level/DraggableObject.hpp"
#include "level/EmojiControl.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "platform/Animator.hpp"
#include "platform/Collider.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Physics.hpp"
#include "platform/Random.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"

PC_INSPECT(worldicon, Visual, isDragging, curObject, ogPos, SpawnPos, snapped)
PC_INSPECT_COMPUTED(worldicon, "animator", [](const worldicon& w) -> nlohmann::json {
  // Without an animator the value is JSON null instead of an object.
  engine::Animator* a = w.characterAnim.get();
  if (!a) return nullptr;
  return {{"state", a->currentStateName()},
          {"Win", a->GetBool("Win")},
          {"AnimeID", a->GetInteger("AnimeID")},
          {"Fall", a->GetTrigger("Fall")},
          {"Idle", a->GetTrigger("Idle")}};
})

void worldicon::Start() {
  // The grandparent may be null; `PlaceObject` tests `offsetPase` before using it.
  if (characterAnim) {
    engine::Transform* t = characterAnim->transform();
    if (t->parent()) offsetPase.Reset(t->parent()->parent());
  }
  isDragging = false;
  ogPos = engine::Vec3::Zero();
}

// Probes for a free seat and keeps the card's `CurrentSlot` and the seats' `isOnTop` in step with
// it. The body starts to glide on the second frame over a seat, because the glide aims at the seat
// stored by the frame before.
void worldicon::Update() {
  if (!isDragging) return;
  DraggableObject* card = curObject.get();
  if (!card || !RayOrginTransform) return;

  engine::Ray ray(RayOrginTransform->position(), RayOrginTransform->forward());
  engine::RaycastHit hit;
  Slots* seat = nullptr;
  if (engine::Physics::Of(engine()).Raycast(ray, hit, engine::Physics::kInfinity, _slotLayer))
    seat = hit.collider->gameObject()->GetComponent<Slots>();

  // An occupied seat counts as no seat, so the figure falls through to the leaving branch below.
  if (seat && !seat->itemplaced) {
    Slots* previous = card->CurrentSlot.get();
    if (previous && !previous->itemplaced) {
      // Cleared first and set again below: if the seat is unchanged the flag ends up true, if the
      // probe moved on the old seat stays off.
      previous->isOnTop = false;
      if (Visual && previous->AirHoldPos) {
        engine::Transform* body = Visual->transform();
        engine::Vec3 air = previous->AirHoldPos->position();
        // At 60 frames per second the step is 8/60, about 13% of the distance left, so the glide
        // slows as it nears. Frames of 0.125 s or longer land exactly. Within 0.00001 units the
        // write is skipped.
        if (engine::SqrDistance(body->position(), air) >= 1e-10f)
          body->SetPosition(engine::Lerp(body->position(), air,
                                         engine::Clamp01(8.0f * engine().time().deltaTime)));
      }
      if (!snapped) {
        if (HapticController::instance) HapticController::instance->HapticLight();
        snapped = true;
      }
    }
    card->CurrentSlot.Reset(seat);
    seat->isOnTop = true;
    return;
  }

  // Leaving a seat puts the body back in one step and re-arms the haptic for the next hover.
  if (Slots* previous = card->CurrentSlot.get()) {
    previous->isOnTop = false;
    if (Visual) Visual->transform()->SetLocalPosition(ogPos);
    snapped = false;
  }
  card->CurrentSlot.Reset(nullptr);
}

void worldicon::InitIcon(const NpcInfo*) {
  if (characterAnim) characterAnim->SetInteger("AnimeID", engine::Random::Of(engine()).Range(0, 3));
}

// The card must have parented the figure to the seat beforehand, since the moves below aim at
// local zero. A level manager has to exist.
void worldicon::PlaceObject() {
  auto& tweens = engine::Tweens::Of(engine());
  if (Visual) Visual->transform()->SetLocalPosition(ogPos);
  if (characterAnim) characterAnim->SetTrigger("Idle");

  bool turned = LevelManager::Instance()->WorldType == WorldType::pack_2;
  tweens.LocalMove(transform(), engine::Vec3::Zero(), 0);
  tweens.LocalRotate(transform(), {-90.0f, turned ? 180.0f : 0.0f, 0}, 0);
  tweens.Scale(transform(), 1.15f, 0);

  if (EmojiControl) EmojiControl->ActivateEmo();
  if (HapticController::instance) HapticController::instance->HapticLight();

  if (turned) {
    // This pack's guests first sit facing away, then turn to the room.
    if (offsetPase) offsetPase->SetLocalPosition(engine::Vec3::Zero());
    // Added after the zero-length rotation above, so the figure holds 180 degrees for 3 s and
    // faces the room at 3.5 s.
    tweens.LocalRotate(transform(), {-90.0f, 0, 0}, 0.5f).SetDelay(3.0f);
  }
}

void worldicon::FallDownEffect(std::function<void()> callback, engine::Vec3 TargetPos) {
  if (characterAnim) characterAnim->SetTrigger("Fall");
  // The fall starts where the body is seen, hovering over the seat, and ends with the body on
  // the fall point itself.
  if (Visual) {
    // Read before the body is reset; afterwards the hovering position would be lost.
    const engine::Vec3 body = Visual->transform()->position();
    Visual->transform()->SetLocalPosition(ogPos);
    transform()->SetPosition(body);
  }
  engine::Ref<worldicon> self(this);
  // The action is kept small (a Ref and a heap-held callback) so the tween stays pooled.
  auto cb = std::make_shared<std::function<void()>>(std::move(callback));
  engine::Tweens::Of(engine())
      .Move(transform(), TargetPos, 0.85f)
      .SetEase(engine::Ease::Flash)
      .OnComplete([self, cb] {
        // A figure destroyed during the fall costs no heart, and its callback is not run.
        worldicon* w = self.get();
        if (!w) return;
        ::EmojiControl* emo = w->EmojiControl.get();
        if (emo) emo->ActivateFailEffect();
        LevelManager::Instance()->ReduceHearts();
        if (emo && emo->SmokeEffect) emo->SmokeEffect->SetActive(true);
        if (emo) emo->EnableDizzyEffect();
        if (emo && emo->DizzyEffect && w->characterAnim)
          emo->DizzyEffect->transform()->SetParent(w->characterAnim->transform());
        w->StartCoroutine(w->AfterFall(std::move(*cb)));
      });
}

// Takes the callback by value, so the coroutine owns it across the wait.
engine::Task worldicon::AfterFall(std::function<void()> callback) {
  co_await engine::Wait(0.01f);
  if (HapticController::instance) HapticController::instance->HapticWarning();
  if (callback) callback();
}

void worldicon::PlayCelebration() {
  if (characterAnim) characterAnim->SetBool("Win", true);
}
