/*
 * Plays a figure's mood effects. The happy path runs from `ActivateEmo` through `SetHappy` into
 * the `DeactivateEmoji` coroutine, whose last step destroys this object, so it serves once. The
 * fail sign and the dizzy effect run apart from it and leave the object in place.
 */
#include "level/EmojiControl.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Random.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/CanvasGroup.hpp"

PC_INSPECT(EmojiControl, FailCanvas, DizzyEffect, SmokeEffect, Parent, HappyEmojies)

void EmojiControl::Start() {
  if (!Parent) return;
  Parent->gameObject()->SetActive(false);
  engine::Tweens::Of(engine()).Scale(Parent.get(), 0.0f, 0);
}

void EmojiControl::SetHappy() {
  if (HappyEmojies.empty() || !Emoji) return;
  int i = engine::Random::Of(engine()).Range(0, static_cast<int>(HappyEmojies.size()));
  Emoji->sprite = HappyEmojies[static_cast<size_t>(i)];
}

void EmojiControl::ActivateEmo() {
  SetHappy();
  if (Parent) {
    Parent->gameObject()->SetActive(true);
    engine::Tweens::Of(engine()).Scale(Parent.get(), 1.5f, 1.0f).SetEase(engine::Ease::OutBack);
  }
  // The wait runs alongside the growth: full size at 1 s, shrinking from 2 s, gone at 2.25 s.
  StartCoroutine(DeactivateEmoji(2.0f));
}

engine::Task EmojiControl::DeactivateEmoji(float Duration) {
  co_await engine::Wait(Duration);
  // The shrink ends later, when this component may already be gone, so the callback checks a
  // reference first.
  engine::Ref<EmojiControl> self(this);
  auto finish = [self] {
    EmojiControl* e = self.get();
    if (!e) return;
    if (e->Parent) e->Parent->gameObject()->SetActive(false);
    e->engine().Destroy(e->gameObject());
  };
  if (!Parent) {
    finish();
    co_return;
  }
  engine::Tweens::Of(engine()).Scale(Parent.get(), 0.0f, 0.25f).OnComplete(finish);
}

void EmojiControl::ActivateFailEffect() {
  auto& tweens = engine::Tweens::Of(engine());
  if (FailCanvas) {
    FailCanvas->SetActive(true);
    engine::Transform* t = FailCanvas->transform();
    // The rise is relative: y 2.0 goes to 2.65 in 1 s, while the fade runs from 0.2 s to 1.2 s.
    tweens.MoveY(t, t->position().y + 0.65f, 1.0f);
  }
  if (failGrop) {
    engine::Ref<engine::CanvasGroup> group = failGrop;
    tweens
        .Float(1.0f, 0.0f, 1.0f,
               [group](float v) {
                 if (group) group->alpha = v;
               })
        .SetDelay(0.2f)
        .SetTarget(failGrop.get());
  }
}

void EmojiControl::EnableDizzyEffect() {
  if (DizzyEffect) DizzyEffect->SetActive(true);
}
