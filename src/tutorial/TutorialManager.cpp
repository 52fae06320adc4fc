/*
 * Steps the player through a sequence of overlays with four step flags, each held as a working
 * copy here and as a shared value. Awake loads the copies, and Start shows the overlay they call
 * for after a short delay. Events then drive the sequence: a placement finishes step 1, a zoom
 * step 2, a camera move step 3, and a further placement ends it. The demonstration hand runs
 * beside this: HandMOve starts it, ShowHandLater makes it appear after a wait, and DisableHand
 * withdraws it and gives dragging back.
 */
#include "tutorial/TutorialManager.hpp"

#include "camera/SwipeControls.hpp"
#include "content/ProgressKeys.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "level/DraggableObject.hpp"
#include "level/HintTextContainer.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"

PC_INSPECT(TutorialManager, B_Step1, B_Step2, B_Step3, B_Step4, TrackHand, HandMoveActive,
           isTutCompleted, remainingTime, FixedTime)
PC_INSPECT_COMPUTED(TutorialManager, "overlay",
                    [](const TutorialManager& t) { return t.shownOverlay(); })
PC_INSPECT_COMPUTED(TutorialManager, "handShown",
                    [](const TutorialManager& t) { return t.HandAuto && t.HandAuto->activeSelf(); })
PC_INSPECT_COMPUTED(TutorialManager, "handPosition", [](const TutorialManager& t) {
  return t.HandAuto ? t.HandAuto->transform()->position() : engine::Vec3{};
})
PC_INSPECT_COMPUTED(TutorialManager, "handSliding",
                    [](const TutorialManager& t) { return t.MoveTween.IsActive(); })

namespace {

void Show(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
bool Shown(const engine::Ref<engine::SceneObject>& obj) {
  return obj && obj->activeSelf();
}
// Null without a level controller or camera control, so callers test the result before touching
// the locks.
SwipeControls* Camera(LevelManager* level) {
  return level ? level->SwipeControls.get() : nullptr;
}
// The right seat of the first card in the tray, or null.
Slots* FirstSeat(LevelManager* level) {
  if (!level || level->Icons.empty() || !level->Icons.front()) return nullptr;
  return level->Icons.front()->CorrectSlot.get();
}

}  // namespace

// Checked in step order, so the lowest number wins if several overlays are active.
int TutorialManager::shownOverlay() const {
  if (Shown(Set1)) return 1;
  if (Shown(Set2)) return 2;
  if (Shown(Set3)) return 3;
  if (Shown(Set4)) return 4;
  return 0;
}

// A missing level value reads as 0, which counts as the first level here. The level controller
// itself must exist.
int TutorialManager::Level() const {
  LevelManager* level = LevelManager::Instance();
  return level->CurrentLevelINT ? level->CurrentLevelINT->Value() : 0;
}

void TutorialManager::HideOverlays() {
  Show(Set1, false);
  Show(Set2, false);
  Show(Set3, false);
  Show(Set4, false);
}

void TutorialManager::Awake() {
  // Start and the event handlers decide from these copies, so they must be filled first; the
  // handlers then write copy and shared value together to keep them equal.
  B_Step1 = ValueOf(BSetpBOOL_1);
  B_Step2 = ValueOf(BSetpBOOL_2);
  B_Step3 = ValueOf(BSetpBOOL_3);
  B_Step4 = ValueOf(BSetpBOOL_4);
}

void TutorialManager::Start() {
  Show(HandAuto, false);
  remainingTime = 0;
  HandMoveActive = false;
  LevelManager* level = LevelManager::Instance();
  isTutCompleted = ValueOf(level->IsTutorialCompltedBOOL);
  TrackHand = false;
  int L = Level();
  if (!((L == 0 && !isTutCompleted) || L == 5)) return;
  // With steps 1 and 2 done a reloaded scene shows nothing; with only step 1 done it resumes at
  // overlay 2 below.
  if (B_Step1 && B_Step2) {
    HideOverlays();
    Show(HandAuto, false);
    return;
  }
  // The callbacks run after a wait, so they hold a Ref and test it; a bare `this` could dangle by
  // then.
  engine::Ref<TutorialManager> self(this);
  if (!B_Step1) {
    StartCoroutine(waitEnable(kFirstStepDelay, [self] {
      if (!self) return;
      Show(self->Set1, true);
      LevelManager* level = LevelManager::Instance();
      if (!level->AllSlotsAvailable.empty() && level->AllSlotsAvailable.front())
        level->AllSlotsAvailable.front()->HighlightHint();
      if (!level->HintTextList.empty() && level->HintTextList.front())
        level->HintTextList.front()->HighLightForTut();
      if (SwipeControls* cam = Camera(level)) {
        cam->isDragLocked = true;
        cam->isZoomLocked = true;
      }
      // The camera stays put here, and the hand appears about 1.25 s after Start: 0.25 s for this
      // callback plus 1 s in ShowHandLater.
      self->HandMOve(false);
    }));
  } else {
    StartCoroutine(waitEnable(kFirstStepDelay, [self] {
      if (self) Show(self->Set2, true);
    }));
  }
}

// Takes the callback by value so that the coroutine owns it; a reference could dangle once the
// caller goes on after the first suspension.
engine::Task TutorialManager::waitEnable(float time, std::function<void()> callback) {
  co_await engine::Wait(time);
  if (callback) callback();
}

void TutorialManager::Update() {
  LevelManager* level = LevelManager::Instance();
  // Repeated each frame while the level is over, so an overlay or hand that a waiting coroutine
  // turns on after the win or fail is hidden again.
  if (level->isGameFail || level->isGameWin) {
    HideOverlays();
    Show(HandAuto, false);
    return;
  }
  if (B_Step1 || !TrackHand || HandMoveActive) return;
  if (remainingTime > 0) {
    remainingTime -= engine().time().deltaTime;
  } else {
    HandMOve(true);
    HandMoveActive = true;
    remainingTime = FixedTime;
  }
}

void TutorialManager::HandMOve(bool changeCam) {
  LevelManager* level = LevelManager::Instance();
  SwipeControls* cam = Camera(level);
  // Held until the hand is put away: ShowHandLater projects the seat only once, so a view dragged
  // during the slide would leave the hand pointing at the wrong spot.
  if (cam) cam->isDragLocked = true;
  Slots* seat = FirstSeat(level);
  if (!seat) return;
  engine::Vec3 air =
      seat->AirHoldPos ? seat->AirHoldPos->position() : seat->transform()->position();
  engine::Vec3 hold = seat->HoldPos ? seat->HoldPos->position() : seat->transform()->position();
  if (changeCam && cam) cam->MoveTargetTo(air);
  StartCoroutine(ShowHandLater(hold, handGeneration_));
}

engine::Task TutorialManager::ShowHandLater(engine::Vec3 seatHold, int generation) {
  co_await engine::Wait(kHandDelay);
  // The step was done (or the hand put away) while the hand was waiting to appear.
  if (generation != handGeneration_ || !HandAuto) co_return;
  LevelManager* level = LevelManager::Instance();
  // Checked again because the list may have changed since HandMOve found its seat.
  if (level->Icons.empty() || !level->Icons.front()) co_return;
  engine::Vec3 start = level->Icons.front()->transform()->position();
  engine::Vec3 end = seatHold;
  if (engine::Camera* main = engine::Camera::main(engine())) {
    // The hand moves on the cards' canvas while the seat is in the world, hence the projection.
    // Doing it after the wait takes in a camera glide made meanwhile, and keeping the card's z
    // holds the slide in one plane.
    engine::Vec3 s = main->WorldToScreenPoint(seatHold);
    end = {s.x, s.y, start.z};
  }
  HandAuto->transform()->SetPosition(start);
  HandAuto->SetActive(true);
  MoveTween = engine::Tweens::Of(engine())
                  .Move(HandAuto->transform(), end, kHandSlideSeconds)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialManager::DisableHand() {
  // A card placed 0.5 s after HandMOve raises the count from 0 to 1; the waiting coroutine wakes
  // at 1 s still holding 0 and ends without showing the hand.
  ++handGeneration_;
  Show(HandAuto, false);
  if (MoveTween) {
    MoveTween.Kill();
    MoveTween = engine::Tween();
  }
  if (SwipeControls* cam = Camera(LevelManager::Instance())) cam->isDragLocked = false;
  HandMoveActive = false;
}

void TutorialManager::StepComplete() {
  int L = Level();
  if (L != 0 && L != 5) return;
  engine::Log& log = engine::Log::Of(engine());
  log.Error("PLacement Called");
  LevelManager* level = LevelManager::Instance();
  if (isTutCompleted || B_Step1) {
    // On level 0, where zoom and move events are ignored, the second placement lands here. All
    // flags are set at once, so skipped steps count as done and later placements only tidy up.
    if (B_Step1 && !B_Step4) {
      engine::Prefs::Of(engine()).SetInt(ProgressKeys::Tut, 1);
      log.Error("P-2");
      TrackHand = true;
      B_Step2 = B_Step3 = B_Step4 = true;
      Set(BSetpBOOL_2, true);
      Set(BSetpBOOL_3, true);
      Set(BSetpBOOL_4, true);
      HideOverlays();
      DisableHand();
      isTutCompleted = true;
      level->isTutCompleted = true;
      Set(level->IsTutorialCompltedBOOL, true);
      return;
    }
    HideOverlays();
    DisableHand();
    return;
  }
  if (B_Step2 || B_Step3 || B_Step4) return;
  log.Error("P-1");
  HideOverlays();
  Show(Set2, true);
  B_Step1 = true;
  Set(BSetpBOOL_1, true);
  remainingTime = FixedTime;
  DisableHand();
}

void TutorialManager::Set3Complete() {
  if (Level() != 5) return;
  // Counts only between step 1 and step 2, so an early or repeated zoom does not change the
  // overlay.
  if (B_Step1 && !B_Step2 && !B_Step3) {
    engine::Log& log = engine::Log::Of(engine());
    log.Error("Zoom Called");
    log.Error("Set-3 activate");
    HideOverlays();
    Show(Set3, true);
    TrackHand = true;
    B_Step2 = true;
    Set(BSetpBOOL_2, true);
    LevelManager::Instance()->CanSelectIcons = true;
    return;
  }
  remainingTime = FixedTime;
}

void TutorialManager::Set2Comlete() {
  if (Level() != 5) return;
  // Needs the zoom step first: a camera move made before any zoom leaves the flags alone.
  if (B_Step1 && B_Step2 && !B_Step3) {
    engine::Log::Of(engine()).Error("Move Called");
    B_Step3 = true;
    Set(BSetpBOOL_3, true);
    Show(Set1, false);
    Show(Set2, false);
    if (SwipeControls* cam = Camera(LevelManager::Instance())) {
      cam->isDragLocked = false;
      cam->isZoomLocked = false;
    }
    Show(Set3, false);
    Show(Set4, true);
    return;
  }
  remainingTime = FixedTime;
}
