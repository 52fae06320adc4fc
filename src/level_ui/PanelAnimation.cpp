/*
 * Opens, animates and closes the win and fail panels of a level, with `PanelType` choosing the
 * branch. Both share one opening: a chain of tweens in which each completion starts the next
 * piece, ending in `AfterEmoji`, where the two part. The win panel goes on to turn hearts into
 * stars and fly the new ones into the progress bar. The fail panel first brings the hearts in,
 * then offers its buttons, and a refill sends the hearts back. `isEnabled` guards against opening
 * twice, and pieces are hidden by scaling them to zero.
 */
#include "level_ui/PanelAnimation.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelListData.hpp"
#include "content/PackData.hpp"
#include "content/SharedInt.hpp"
#include "feedback/HapticController.hpp"
#include "level/LevelManager.hpp"
#include "level_ui/starui.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace {

engine::Vec3 ScaleOf(const engine::Ref<engine::Transform>& t) {
  // A missing piece reads as zero, just like one that is shrunk away.
  return t ? t->localScale() : engine::Vec3::Zero();
}
HapticController* Haptic() {
  return HapticController::instance;
}
void ScaleNow(const engine::Ref<engine::Transform>& t, float s) {
  if (t) t->SetLocalScale({s, s, s});
}

}  // namespace

PC_INSPECT(PanelAnimation, PanelType, isEnabled, CurrentStars, TargetStars, HeartsImages)
PC_INSPECT_COMPUTED(PanelAnimation, "rewardText", [](const PanelAnimation& p) {
  return p.CoinRewardText ? p.CoinRewardText->text : std::string();
})
PC_INSPECT_COMPUTED(PanelAnimation, "progressText", [](const PanelAnimation& p) {
  return p.ProgressText ? p.ProgressText->text : std::string();
})
PC_INSPECT_COMPUTED(PanelAnimation, "barFill", [](const PanelAnimation& p) {
  return p.barfill ? p.barfill->fillAmount() : 0.0f;
})
PC_INSPECT_COMPUTED(PanelAnimation, "bodyShown", [](const PanelAnimation& p) {
  return p.CanvasGroup && p.CanvasGroup->gameObject()->activeSelf();
})
PC_INSPECT_COMPUTED(PanelAnimation, "heartPictures", [](const PanelAnimation& p) {
  std::vector<std::string> pictures;
  // A missing picture gives an empty string rather than being dropped, so positions in the list
  // still match the hearts.
  for (auto& img : p.HeartsImages)
    pictures.push_back(img ? img->picture : std::string());
  return pictures;
})
PC_INSPECT_COMPUTED(PanelAnimation, "Button1Scale",
                    [](const PanelAnimation& p) { return ScaleOf(p.Button1); })
PC_INSPECT_COMPUTED(PanelAnimation, "Button2Scale",
                    [](const PanelAnimation& p) { return ScaleOf(p.Button2); })
PC_INSPECT_COMPUTED(PanelAnimation, "Button3Scale",
                    [](const PanelAnimation& p) { return ScaleOf(p.Button3); })
PC_INSPECT_COMPUTED(PanelAnimation, "Button4Scale",
                    [](const PanelAnimation& p) { return ScaleOf(p.Button4); })
PC_INSPECT_COMPUTED(PanelAnimation, "Button1Position", [](const PanelAnimation& p) {
  return p.Button1 ? p.Button1->position() : engine::Vec3::Zero();
})
PC_INSPECT_COMPUTED(PanelAnimation, "playOnPulsing",
                    [](const PanelAnimation& p) { return p.loopRunning(); })

// ---- engine calls ----

void PanelAnimation::Awake() {
  isEnabled = false;
  // Runs for both kinds of panel, so the scene starts with them closed; the star progress below
  // concerns the win panel alone.
  DisableAll();
  if (PanelType != ::PanelType::WinPanel) return;
  LevelManager* lm = LevelManager::Instance();
  CurrentStars = lm->StarsINT ? lm->StarsINT->Value() : 0;
  // Stands when no next pack exists: with 3 packs and the current world at 2, the next index 3 is
  // outside the list and the target stays 1000.
  TargetStars = 1000;
  if (lm->allLevelsList && lm->CurrentWorldINT) {
    const auto& packs = lm->allLevelsList->AllPacks;
    int next = lm->CurrentWorldINT->Value() + 1;
    if (next >= 0 && next < static_cast<int>(packs.size()))
      TargetStars = packs[static_cast<size_t>(next)].StarsNeeded;
  }
  // Needs both star values, so it follows them.
  FillBar(0.1f);
}

void PanelAnimation::Update() {
  // The text is rebuilt from the counters on each frame, so a landing star needs to change nothing
  // but `CurrentStars`.
  if (PanelType != ::PanelType::WinPanel) return;
  if (ProgressText)
    ProgressText->text = std::to_string(CurrentStars) + "/" + std::to_string(TargetStars);
}

// Moves the bar from its present fill to the share of stars reached: 30 of 40 gives 0.75.
void PanelAnimation::FillBar(float duration) {
  engine::Image* bar = barfill.get();
  if (!bar) return;
  // A next pack that needs no stars reads as reached rather than dividing by zero.
  float to =
      TargetStars > 0 ? static_cast<float>(CurrentStars) / static_cast<float>(TargetStars) : 1.0f;
  // The tween may outlive the bar, so its functions hold a `Ref` and test it on each use.
  engine::Ref<engine::Image> ref(bar);
  engine::Tweens::Of(engine()).Fill(
      bar, [ref] { return ref ? ref->fillAmount() : 0.0f; },
      [ref](float v) {
        if (ref) ref->SetFillAmount(v);
      },
      to, duration);
}

// ---- closing ----

void PanelAnimation::HideBody() {
  if (CanvasGroup) {
    CanvasGroup->gameObject()->SetActive(false);
    CanvasGroup->alpha = 0;
  }
  ScaleNow(Container, 0);
  ScaleNow(Emoji, 0);
  ScaleNow(Ribbon, 0);
  ScaleNow(Button1, 0);
}

// Returns the panel to its closed look but does not touch `isEnabled`; until that is cleared
// elsewhere, the opening methods return at once.
void PanelAnimation::DisableAll() {
  HideBody();
  if (PanelType == ::PanelType::FailPanel) {
    ScaleNow(Button2, 0);
    if (LoopTween) {
      // The pulse never ends by itself and would keep writing the scale, so it is killed before
      // the button is set to zero again.
      if (Button2) engine::Tweens::Of(engine()).Kill(Button2.get());
      ScaleNow(Button2, 0);
    }
    LoopTween = {};
    if (HeartsContainer) {
      HeartsContainer->gameObject()->SetActive(false);
      // Back over the display's hearts at normal size, ready for the next `MoveHeartsFirst`.
      if (HeartStartPos) HeartsContainer->SetPosition(HeartStartPos->position());
      ScaleNow(HeartsContainer, 1);
    }
  } else {
    ScaleNow(BarFiller, 0);
    ScaleNow(Button3, 0);
    ScaleNow(Button4, 0);
  }
}

// Clears `isEnabled` as well, so `EnableWinPanel` can open the panel again.
void PanelAnimation::DisableWinPanel() {
  HideBody();
  ScaleNow(BarFiller, 0);
  if (HeartsContainer) HeartsContainer->gameObject()->SetActive(false);
  isEnabled = false;
}

// ---- the opening shared by both panels ----

engine::Tween PanelAnimation::Grow(engine::Transform* t, float duration, engine::Ease ease) {
  auto& tweens = engine::Tweens::Of(engine());
  // A piece the scene lacks still takes its time, so the pieces after it keep their beat.
  if (!t) return tweens.Float(0.0f, 1.0f, duration, [](float) {}).SetTarget(this);
  // The target is the panel and not the piece, so killing a button's tweens in `DisableAll` is
  // aimed at its pulse and not at this growth.
  return tweens.Scale(t, 1.0f, duration).SetEase(ease).SetTarget(this);
}

// Swings endlessly between the current scale and 1.1, 1.7 s for there and back. It is started once
// `Grow` has finished, so the lower end is 1. A null piece gives an empty tween.
engine::Tween PanelAnimation::Pulse(engine::Transform* t) {
  if (!t) return {};
  return engine::Tweens::Of(engine())
      .Scale(t, 1.1f, 0.85f)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void PanelAnimation::SpinGlow() {
  if (!Glow) return;
  auto& tweens = engine::Tweens::Of(engine());
  // One spin at a time: a panel opened again after a play-on must not stack a second one.
  tweens.Kill(Glow.get());
  // Half a turn in 5 s, each loop going on from where the last one ended, so the glow makes a full
  // turn in 10 s without jumping back.
  tweens.LocalRotate(Glow.get(), {0, 0, 180}, 5.0f, engine::RotateMode::Euler)
      .SetRelative()
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Incremental);
}

// Fade, container, ribbon and emoji take 0.2 s apiece, so `AfterEmoji` runs about 0.8 s after this
// call. The steps hold a `Ref` to the panel, and the chain stops if the panel is destroyed.
void PanelAnimation::OpenBody() {
  if (CanvasGroup) CanvasGroup->gameObject()->SetActive(true);
  engine::Ref<PanelAnimation> self(this);
  // Each piece grows in once the one before has finished.
  engine::Tweens::Of(engine())
      .Float(0.0f, 1.0f, 0.2f,
             [self](float v) {
               if (self && self->CanvasGroup) self->CanvasGroup->alpha = v;
             })
      .SetTarget(this)
      .OnComplete([self] {
        if (!self) return;
        self->Grow(self->Container.get(), 0.2f, engine::Ease::Linear).OnComplete([self] {
          if (!self) return;
          const bool win = self->PanelType == ::PanelType::WinPanel;
          if (win && Haptic()) Haptic()->HapticSuccess();
          self->Grow(self->Ribbon.get(), 0.2f, engine::Ease::OutBack).OnComplete([self, win] {
            if (!self) return;
            // Grows beside the emoji and is not part of the chain, so it delays nothing.
            if (win && self->BarFiller)
              engine::Tweens::Of(self->engine())
                  .Scale(self->BarFiller.get(), 1.0f, 0.2f)
                  .SetEase(engine::Ease::OutBack);
            self->Grow(self->Emoji.get(), 0.2f, engine::Ease::OutBack).OnComplete([self] {
              if (self) self->AfterEmoji();
            });
          });
        });
      });
}

void PanelAnimation::AfterEmoji() {
  SpinGlow();
  engine::Ref<PanelAnimation> self(this);
  if (PanelType == ::PanelType::WinPanel) {
    // The heart picture is the record of what was earned: `EnableWinPanel` marked the first ones
    // active, and here those become stars. With 2 of 3 hearts left, the result is two full stars
    // and one inactive.
    for (auto& img : HeartsImages)
      if (img) img->picture = img->picture == ActiveHeart ? Star : StarInactive;
    // Runs alongside the button's growth; neither waits for the other.
    StartCoroutine(enableStars());
    Grow(Button1.get(), 0.2f, engine::Ease::Linear).OnComplete([self] {
      if (self) self->Pulse(self->Button1.get());
    });
    return;
  }
  if (offerPlayOn_) {
    Grow(Button1.get(), 0.2f, engine::Ease::OutBack).OnComplete([self] {
      if (!self) return;
      self->Grow(self->Button2.get(), 0.2f, engine::Ease::OutBack).OnComplete([self] {
        // Kept in `LoopTween`, which tells `DisableAll` that there is a pulse to stop.
        if (self) self->LoopTween = self->Pulse(self->Button2.get());
      });
    });
    return;
  }
  // Without play-on the first button takes the middle of the panel on its own.
  if (Button1) Button1->SetPosition(Button1->position() + engine::Vec3{185, 0, 0});
  Grow(Button1.get(), 0.2f, engine::Ease::OutBack).OnComplete([self] {
    if (self) self->Pulse(self->Button1.get());
  });
}

// ---- the win panel ----

void PanelAnimation::EnableWinPanel(int amount) {
  // A repeated call while the panel is open is ignored, so the reward is not set twice and no
  // second opening chain starts.
  if (isEnabled || PanelType == ::PanelType::FailPanel) return;
  LevelManager* lm = LevelManager::Instance();
  // The catalogue's reward for the hearts left, unless the win beats nothing (a replay below
  // the level's best, today's puzzle solved again).
  const int reward = lm->WinReward(amount);
  // Only the stars new to the level fly into the bar, which then ends at the stars value.
  flights_ = lm->NewStars < 0 ? amount : std::min(lm->NewStars, amount);
  lm->CurrentLevelCoinReward = reward;
  // Appended, not "+" + std::to_string(...): GCC 12 at -O2 misreads that insert as an
  // overlapping copy (-Wrestrict) and the Release build stops.
  if (CoinRewardText) CoinRewardText->text = std::string(1, '+').append(std::to_string(reward));
  // Bounded by the pictures too, since `amount` may be larger than their number.
  for (int i = 0; i < amount && i < static_cast<int>(HeartsImages.size()); ++i)
    if (HeartsImages[static_cast<size_t>(i)])
      HeartsImages[static_cast<size_t>(i)]->picture = ActiveHeart;
  // Stored before the opening starts, because `SpawnStars` reads it much later.
  amount_ = amount;
  isEnabled = true;
  if (HeartsContainer) HeartsContainer->gameObject()->SetActive(true);
  OpenBody();
}

// Turns the pictures one after another, then plays the sparkle and starts the flights. With three
// pictures the sparkle comes 0.355 s after the start (3 x 0.085 + 0.1).
engine::Task PanelAnimation::enableStars() {
  for (size_t i = 0; i < HeartsImages.size(); ++i) {
    if (HeartsImages[i])
      if (auto* star = HeartsImages[i]->gameObject()->GetComponent<starui>())
        star->rotateStars(0.1f);
    // Waited for missing pictures too, so the rhythm does not depend on what the scene holds.
    co_await engine::Wait(0.085f);
  }
  co_await engine::Wait(0.1f);
  // The sparkle sits on the second picture, hence the test for at least two.
  if (SparkleEffect && HeartsImages.size() >= 2 && HeartsImages[1]) {
    engine::SceneObject* sparkle =
        engine().Instantiate(SparkleEffect, HeartsImages[1]->transform()->position(),
                             engine::Quat::Identity(), transform());
    if (sparkle)
      if (auto* effect = sparkle->GetComponentInChildren<engine::UiParticleEffect>())
        effect->Play();
  }
  StartCoroutine(SpawnStars());
}

engine::Task PanelAnimation::SpawnStars() {
  co_await engine::Wait(0.1f);
  const int amount = amount_;
  // The bend of the flights: to the left for two or three stars, straight for one.
  const float shift = amount == 0 ? 500.0f : amount == 1 ? 0.0f : -500.0f;
  // The new stars are the last ones earned: a replay's first stars only match the old best.
  for (int j = amount - flights_; j < amount; ++j) {
    if (j < static_cast<int>(HeartsImages.size()) && HeartsImages[static_cast<size_t>(j)] &&
        StarPrefab && TargetStar) {
      engine::Vec3 start = HeartsImages[static_cast<size_t>(j)]->transform()->position();
      engine::Vec3 end = TargetStar->position();
      engine::SceneObject* star =
          engine().Instantiate(StarPrefab, start, engine::Quat::Identity(), transform());
      if (star) {
        // The halfway point is pushed sideways and the curve passes through it: from x 0 to x 400
        // with a shift of -500, the middle lies at x -300.
        engine::Vec3 middle = (start + end) * 0.5f + engine::Vec3{shift, 0, 0};
        const engine::Vec3 points[3] = {start, middle, end};
        engine::Ref<PanelAnimation> self(this);
        // The star can be gone before it lands; `StarLanded` accepts null and still counts it.
        engine::Ref<engine::SceneObject> flying(star);
        engine::Tweens::Of(engine())
            .Path(star->transform(), points, 3, 0.85f, engine::PathType::CatmullRom,
                  engine::PathMode::SideView2D, 10)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self, flying] {
              if (self) self->StarLanded(flying.get());
            });
      }
    }
    co_await engine::Wait(0.1f);
  }
}

// Raises the panel's own counter and leaves the stored stars value alone. The bar then moves to
// the new share, and the star object is switched off, not destroyed.
void PanelAnimation::StarLanded(engine::SceneObject* star) {
  CurrentStars += 1;
  if (Haptic()) Haptic()->HapticL();
  FillBar(0.12f);
  if (star) star->SetActive(false);
}

// The last two buttons grow in whatever `state` is. When it is true, the hand is shown as well and
// `Button4` appears but does not respond.
void PanelAnimation::EnableWinPanelExtra(bool state) {
  if (state) {
    if (HandClickHome) HandClickHome->SetActive(true);
    if (Button4)
      if (auto* button = Button4->gameObject()->GetComponent<engine::Button>())
        button->SetEnabled(false);
  } else {
    if (HandClickHome) HandClickHome->SetActive(false);
  }
  auto& tweens = engine::Tweens::Of(engine());
  if (Button3) tweens.Scale(Button3.get(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
  if (Button4) tweens.Scale(Button4.get(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

// ---- the fail panel ----

void PanelAnimation::MoveHeartsFirst(int amount) {
  if (isEnabled) return;
  isEnabled = true;
  // Sets all pictures, not just the full ones, so nothing remains from an earlier opening: with 1
  // left of 3, the first is active and two are disabled.
  for (size_t i = 0; i < HeartsImages.size(); ++i)
    if (HeartsImages[i])
      HeartsImages[i]->picture = static_cast<int>(i) < amount ? ActiveHeart : DisabledHeart;
  engine::Ref<PanelAnimation> self(this);
  if (!HeartsContainer) {
    InitPanel();
    return;
  }
  // From over the display's hearts where they are now: the screen may have changed its shape
  // since the panel was last closed.
  if (HeartStartPos) HeartsContainer->SetPosition(HeartStartPos->position());
  HeartsContainer->gameObject()->SetActive(true);
  auto& tweens = engine::Tweens::Of(engine());
  tweens.Scale(HeartsContainer.get(), 1.5f, Speed).SetTarget(this);
  // Without a target the hearts move to where they already are. The tween still lasts `Speed`
  // seconds and its completion still opens the body.
  engine::Vec3 to = TargetTransform ? TargetTransform->position() : HeartsContainer->position();
  tweens.Move(HeartsContainer.get(), to, Speed)
      .SetTarget(this)
      .OnStart([self] {
        if (!self || self->PanelType != ::PanelType::WinPanel) return;
        for (auto& img : self->HeartsImages)
          if (img)
            if (auto* star = img->gameObject()->GetComponent<starui>())
              star->rotateStars(self->Speed);
      })
      .OnComplete([self] {
        if (!self) return;
        if (Haptic()) Haptic()->HapticHeavy();
        self->InitPanel();
      });
}

void PanelAnimation::InitPanel() {
  LevelManager* lm = LevelManager::Instance();
  // Decided when the body opens and used by `AfterEmoji` to choose the buttons. Having exactly the
  // price is enough; without a coins value there is no offer.
  offerPlayOn_ = lm->TotalCoinsINT && lm->TotalCoinsINT->Value() >= lm->PlayOnValue;
  OpenBody();
}

void PanelAnimation::RefillHearts(std::function<void()> maincall) {
  // Lets `MoveHeartsFirst` open the panel again after another failure. On a win panel this is all
  // that happens, and `maincall` is not run.
  isEnabled = false;
  if (PanelType == ::PanelType::WinPanel) return;
  if (HeartsContainer) {
    // Sets the container straight to the place and size in which `MoveHeartsFirst` leaves it, so
    // the refill looks the same whatever happened to it in between.
    ScaleNow(HeartsContainer, 1.5f);
    if (TargetTransform) HeartsContainer->SetPosition(TargetTransform->position());
    HeartsContainer->gameObject()->SetActive(true);
  }
  StartCoroutine(SpawnHearts(std::move(maincall)));
}

// Refills the hearts one by one, sends them back and then runs `maincall`. Three hearts take 0.8 s
// and the flight 1 s, so the call comes after about 1.8 s.
engine::Task PanelAnimation::SpawnHearts(std::function<void()> maincall) {
  auto& tweens = engine::Tweens::Of(engine());
  for (size_t i = 0; i < HeartsImages.size(); ++i) {
    if (engine::Image* img = HeartsImages[i].get()) {
      engine::Ref<engine::Image> heart(img);
      engine::Ref<PanelAnimation> self(this);
      // The picture is swapped at half size, between 0.1 s of shrinking and 0.1 s of growing. The
      // 0.2 s wait below matches the sum, so one heart is done as the next begins.
      tweens.Scale(img->transform(), 0.5f, 0.1f)
          .SetEase(engine::Ease::Linear)
          .OnComplete([self, heart] {
            if (!self || !heart) return;
            heart->picture = self->ActiveHeart;
            engine::Tweens::Of(self->engine())
                .Scale(heart->transform(), 1.0f, 0.1f)
                .SetEase(engine::Ease::OutBack);
          });
    }
    co_await engine::Wait(0.2f);
  }
  co_await engine::Wait(0.2f);

  // The body goes at once; the full hearts fly back over the display's own.
  if (CanvasGroup) CanvasGroup->gameObject()->SetActive(false);
  // With nothing to fly back, play goes on straight away instead of waiting for a tween.
  if (!HeartsContainer) {
    if (maincall) maincall();
    co_return;
  }
  tweens.Scale(HeartsContainer.get(), 1.0f, 1.0f).SetTarget(this);
  // Looked up at this moment, so the hearts land where the display has its own now.
  engine::Vec3 to = HeartStartPos ? HeartStartPos->position() : HeartsContainer->position();
  // Shared ownership keeps the callback alive after this coroutine has ended, until the flight
  // completes.
  auto done = std::make_shared<std::function<void()>>(std::move(maincall));
  tweens.Move(HeartsContainer.get(), to, 1.0f).SetTarget(this).OnComplete([done] {
    if (*done) (*done)();
  });
}
