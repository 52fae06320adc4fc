/*
 * Runs a timed pointer to the right seat of the tray's first card. `EnableCompass` starts the
 * countdown and the ring's drain together, `Update` counts down, turns the arrows and ends the
 * run, and `DisableCompass` restores the resting state, which `Start` also relies on for its
 * setup. `isTrack` marks a run in progress. The level manager must exist before any of these are
 * called.
 */
#include "level/Compass.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "camera/SwipeControls.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

PC_INSPECT(Compass, isTrack, TimeRemaining, Target, Visual)
PC_INSPECT_COMPUTED(Compass, "timerText", [](const Compass& c) {
  return c.TimerText ? c.TimerText->text : std::string();
})
PC_INSPECT_COMPUTED(Compass, "timerFill",
                    [](const Compass& c) { return c.TimerFill ? c.TimerFill->fillAmount() : 0.0f; })
PC_INSPECT_COMPUTED(Compass, "visualScale", [](const Compass& c) {
  return c.Visual ? c.Visual->localScale() : engine::Vec3::Zero();
})

void Compass::Start() {
  mainCam.Reset(engine::Camera::main(engine()));
  DisableCompass();
}

void Compass::EnableCompass() {
  LevelManager* lm = LevelManager::Instance();
  if (lm->Icons.empty() || isTrack) return;
  if (lm->controls) {
    lm->controls->isDragLocked = false;
    lm->controls->isDragging = true;
  }
  isTrack = true;
  TimeRemaining = lm->CompassTimer;
  auto& tweens = engine::Tweens::Of(engine());
  if (engine::Image* fill = TimerFill.get()) {
    // The tween calls these lambdas after this method has returned, so they hold a `Ref` and test
    // it in case the image is gone.
    engine::Ref<engine::Image> ref(fill);
    tweens
        .Fill(
            fill, [ref] { return ref ? ref->fillAmount() : 0.0f; },
            [ref](float v) {
              if (ref) ref->SetFillAmount(v);
            },
            0.0f, lm->CompassTimer)
        .SetEase(engine::Ease::Linear);
  }
  if (Visual) tweens.Scale(Visual.get(), 1.0f, 0.25f).SetEase(engine::Ease::OutExpo);
}

void Compass::DisableCompass() {
  LevelManager* lm = LevelManager::Instance();
  lm->CompassPowerInUse = false;
  if (lm->SwipeControls) lm->SwipeControls->isDragLocked = false;
  isTrack = false;
  auto& tweens = engine::Tweens::Of(engine());
  if (Visual) tweens.Scale(Visual.get(), 0.0f, 0.1f).SetEase(engine::Ease::Flash);
  if (TimerFill) {
    // The drain of this use must not go on over the refilled ring.
    tweens.Kill(static_cast<const engine::Tracked*>(TimerFill.get()));
    TimerFill->SetFillAmount(1.0f);
  }
  TimeRemaining = lm->CompassTimer;
}

void Compass::Update() {
  LevelManager* lm = LevelManager::Instance();
  DraggableObject* card = lm->FirstIcon();
  // Time falls only while the tray has a card; with none, neither branch runs and `TimeRemaining`
  // holds.
  if (isTrack && card && TimeRemaining > 0) {
    card->HighlightHint();
    // Set again each running frame, so the arrows turn to another seat as soon as a different card
    // comes first.
    Target.Reset(card->CorrectSlot ? card->CorrectSlot->transform() : nullptr);
    TimeRemaining -= engine().time().deltaTime;
    // The last running frame may overshoot zero; the label stops at 00:00 rather than "-1:-1".
    const float shown = TimeRemaining > 0 ? TimeRemaining : 0.0f;
    // With 75.5 seconds left this gives 1 and 15, shown as 01:15; rounding down shows 00:00 during
    // the last second.
    int minutes = static_cast<int>(std::floor(shown / 60.0f));
    int seconds = static_cast<int>(std::floor(std::fmod(shown, 60.0f)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    if (TimerText) TimerText->text = text;
    if (Target && mainCam) {
      engine::Vec3 p = mainCam->WorldToScreenPoint(Target->position());
      if (inArrow) inArrow->LookAt(p, engine::Vec3::Up());
      if (OutArrow) OutArrow->LookAt(p, engine::Vec3::Up());
    }
  } else if (TimeRemaining <= 0 && isTrack) {
    isTrack = false;
    // Reached on the frame after the time ran out, because the frame that used it up still took
    // the branch above.
    DisableCompass();
    if (card) card->KillHighlightingEffect();
  }
}
