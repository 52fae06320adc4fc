// The heads-up display's operations behind the result panels: the next button and its reward
// burst, play-on, the power-up buttons and the coins of the tables.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "camera/SwipeControls.hpp"
#include "content/LevelListData.hpp"
#include "content/PackData.hpp"
#include "content/SaveManager.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "feedback/HapticController.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level_ui/CoinBurst.hpp"
#include "level_ui/FlyingCoin.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/Random.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/ui/Image.hpp"

namespace {

// The result can be null, so every use here tests it before asking for a buzz.
HapticController* Haptic() {
  return HapticController::instance;
}
// Gives null both for an empty reference and for an object without the component, so callers need
// a single check.
PanelAnimation* PanelOn(const engine::Ref<engine::SceneObject>& obj) {
  return obj ? obj->GetComponent<PanelAnimation>() : nullptr;
}

// Reuses a marker already on the coin, so a prefab that carries one does not end up with two.
FlyingCoin* MarkFlying(engine::SceneObject* coin) {
  FlyingCoin* marker = coin->GetComponent<FlyingCoin>();
  return marker ? marker : coin->AddComponent<FlyingCoin>();
}

}  // namespace

// ---- the win panel's next button and its reward ----

void Uicontoller::NextButton() {
  // The latch is set before anything else and is not cleared in this method, so a second tap
  // cannot start a second reward burst.
  if (pressed) return;
  pressed = true;
  if (Haptic()) Haptic()->HapticLight();
  LevelManager* lm = LevelManager::Instance();
  // Read once and captured below, so the unlock flags set now and the choice made after the burst
  // rest on the same value.
  int seen = engine::Prefs::Of(engine()).GetInt("StarsUnlock", 0);
  // Stays at 1000 when there is no level list or no next pack. With five packs and current world
  // 4, next is 5, which is out of range.
  int starsNeeded = 1000;
  if (lm->allLevelsList) {
    const auto& packs = lm->allLevelsList->AllPacks;
    int next = ValueOf(lm->CurrentWorldINT) + 1;
    if (next >= 0 && next < static_cast<int>(packs.size()))
      starsNeeded = packs[static_cast<size_t>(next)].StarsNeeded;
  }
  // The unlock is announced only when the stars reach the threshold and StarsUnlock is still 0.
  // With a threshold of 30, 29 stars clear the flag and 30 set it.
  if (ValueOf(lm->StarsINT) < starsNeeded || seen != 0) {
    if (lm->isShowUnlockPack) lm->isShowUnlockPack->SetValue(false);
  } else {
    if (lm->isShowUnlockPack) lm->isShowUnlockPack->SetValue(true);
    if (lm->isShowedBuyTut) lm->isShowedBuyTut->SetValue(false);
  }
  engine::Ref<Uicontoller> self(this);
  // Moving on is left to the burst's callback, so the level does not change under the flying
  // coins. The callback holds a Ref because this object may be gone by then.
  StartCoroutine(CashExplode(lm->CurrentLevelCoinReward, [self, seen] {
    if (!self) return;
    // Fetched again instead of captured, so the callback works with the instance that exists when
    // it runs.
    LevelManager* lm = LevelManager::Instance();
    auto& log = engine::Log::Of(self->engine());
    if (!ValueOf(lm->isShowUnlockPack) || ValueOf(lm->IsTutorialCompltedBOOL) || seen != 0) {
      log.Error("Load Next Level");
      lm->NextLevel();
    } else {
      log.Error("Show Unlocking Scene");
      lm->EnableHomeUnlockPage(seen);
    }
  }));
}

// Pays the win reward as a stream of coins. Each landing is reported to the CoinBurst, which also
// holds the callback that moves the player on. The burst is fully set up before Continue or
// CoinArrived is first called on it.
engine::Task Uicontoller::CashExplode(int MoneyAmount, std::function<void()> callback) {
  LevelManager* lm = LevelManager::Instance();
  engine::Transform* parent = Winpanel ? Winpanel->transform() : nullptr;
  engine::SceneObject* burstObj = engine().CreateObject("CoinBurst", parent);
  engine::Ref<CoinBurst> burst(burstObj->AddComponent<CoinBurst>());
  burst->Coins = lm->TotalCoinsINT;
  burst->fromCredit = SaveManager::Instance && SaveManager::Instance->CreditOf(burst->Coins) > 0;
  burst->MoneyAmount = std::max(0, MoneyAmount);
  burst->callback = std::move(callback);
  // A reward below five coins would otherwise never move the player on from the win panel.
  burst->ContinueAt = std::min(5, burst->MoneyAmount);
  // ContinueAt is 0 only for a reward of zero or less. No coin would be launched then and none
  // could arrive, so the burst is told to continue directly.
  if (burst->ContinueAt == 0) {
    burst->Continue();
    co_return;
  }
  PanelAnimation* panel = PanelOn(Winpanel);
  // Coins start at the panel's first button, or at the panel itself if there is no such button, or
  // at the origin without a panel.
  engine::Vec3 spawn = panel && panel->Button1 ? panel->Button1->position()
                       : Winpanel              ? Winpanel->transform()->position()
                                               : engine::Vec3::Zero();
  auto& random = engine::Random::Of(engine());
  // The burst is tested again after each wait, since it may have been destroyed while the
  // coroutine slept.
  for (int i = 0; i < MoneyAmount && burst; ++i) {
    engine::SceneObject* coin =
        engine().Instantiate(CoinPrefab, spawn, engine::Quat::Identity(), parent);
    if (coin) {
      FlyingCoin* marker = MarkFlying(coin);
      marker->isReward = true;
      // The scatter area reaches further up than down: from a spawn at (500, 400), x falls in 150
      // to 850 and y in 200 to 700.
      float x = random.Range(spawn.x - 350.0f, spawn.x + 350.0f);
      float y = random.Range(spawn.y - 200.0f, spawn.y + 300.0f);
      marker->ScatterPoint = {x, y, 0};
      marker->TargetPoint = CoinTarget ? CoinTarget->position() : spawn;
      float flight = random.Range(0.45f, 0.55f);
      auto& tweens = engine::Tweens::Of(engine());
      engine::Ref<engine::SceneObject> ref(coin);
      tweens.Sequence()
          .Append(tweens.Move(coin->transform(), marker->ScatterPoint, 0.5f)
                      .SetEase(engine::Ease::OutBack))
          .Append(tweens.Move(coin->transform(), marker->TargetPoint, flight)
                      .SetEase(engine::Ease::InBack),
                  0.15f)
          .OnComplete([burst, ref] {
            // The burst and the coin are checked separately, as either can disappear during the
            // flight. A coin whose burst is gone is still removed.
            if (burst) burst->CoinArrived();
            if (ref) ref->engine().Destroy(ref.get());
          });
    } else {
      // Without a coin to show, the coin is paid as if it had arrived.
      burst->CoinArrived();
    }
    // Launches are a tenth of a second apart while a flight takes about a second, so the first
    // coins land while a larger reward is still being launched.
    co_await engine::Wait(0.1f);
  }
}

// Sends two coins from a world position to the coin counter. Each adds one to the total when it
// lands, so a call pays two in full.
void Uicontoller::spawnCoinsOnTables(engine::Vec3 Pos) {
  engine::Vec3 screen = Pos;
  if (engine::Camera* cam = engine::Camera::main(engine())) screen = cam->WorldToScreenPoint(Pos);
  // The interface is a screen overlay: a screen point is a position there.
  screen.z = 0;
  engine::Ref<Uicontoller> self(this);
  // The lambda captures nothing and takes its values as parameters. Parameters are copied into the
  // coroutine's frame, whereas captures would die with the temporary lambda at the first
  // suspension.
  StartCoroutine([](engine::Ref<Uicontoller> ui, engine::Vec3 from) -> engine::Task {
    for (int i = 0; i < 2 && ui; ++i) {
      engine::SceneObject* coin =
          ui->engine().Instantiate(ui->CoinPrefab, from, engine::Quat::Identity(),
                                   ui->InGamePanel ? ui->InGamePanel->transform() : nullptr);
      if (coin) {
        auto& random = engine::Random::Of(ui->engine());
        FlyingCoin* marker = MarkFlying(coin);
        marker->isReward = false;
        float x = random.Range(from.x - 150.0f, from.x + 150.0f);
        float y = random.Range(from.y - 100.0f, from.y + 100.0f);
        marker->ScatterPoint = {x, y, 0};
        marker->TargetPoint = ui->CoinTarget ? ui->CoinTarget->position() : from;
        float out = random.Range(0.2f, 0.4f);
        float in = random.Range(0.2f, 0.4f);
        auto& tweens = engine::Tweens::Of(ui->engine());
        engine::Ref<engine::SceneObject> ref(coin);
        tweens.Sequence()
            .Append(tweens.Move(coin->transform(), marker->ScatterPoint, out)
                        .SetEase(engine::Ease::OutBack))
            .Append(tweens.Move(coin->transform(), marker->TargetPoint, in)
                        .SetEase(engine::Ease::Linear))
            .OnComplete([ref] {
              // Payment hangs on the coin itself: if it was destroyed before landing, nothing is
              // added.
              if (!ref) return;
              LevelManager* lm = LevelManager::Instance();
              // The total is read at landing, not at launch, so coins that land one after another
              // add up instead of overwriting each other.
              if (lm->TotalCoinsINT) lm->TotalCoinsINT->SetValue(lm->TotalCoinsINT->Value() + 1);
              ref->engine().Destroy(ref.get());
            });
      }
      co_await engine::Wait(0.001f);
    }
  }(self, screen));
}

// ---- play-on ----

void Uicontoller::PlayOnButton() {
  LevelManager* lm = LevelManager::Instance();
  // Too few coins or a play-on already under way gives only the heavy buzz. Without the second
  // test a quick double tap would be charged twice.
  if (ValueOf(lm->TotalCoinsINT) < lm->PlayOnValue || PlayAgainpressed) {
    if (Haptic()) Haptic()->HapticHeavy();
    return;
  }
  PlayAgainpressed = true;
  if (lm->TotalCoinsINT) lm->TotalCoinsINT->SetValue(lm->TotalCoinsINT->Value() - lm->PlayOnValue);
  for (auto& card : lm->Icons)
    if (card) card->ReturnToOGPosFast();
  if (Haptic()) Haptic()->HapticLight();
  // Written after the deduction, so the stored balance already reflects the price paid.
  engine::Prefs::Of(engine()).SetInt("Coins", ValueOf(lm->TotalCoinsINT));
  engine::Ref<Uicontoller> self(this);
  // The charge is made at once, but the board comes back to life only when this runs. It restores
  // the hearts and the in-game panel first, then lifts the win, fail and input locks.
  auto playOn = [self] {
    if (!self) return;
    Uicontoller& ui = *self;
    for (auto& img : ui.lifes)
      if (img) img->gameObject()->SetActive(true);
    if (PanelAnimation* panel = PanelOn(ui.FailPanel)) panel->DisableAll();
    ui.HeartCount = 3;
    ui.RefreshHeartsVisual();
    if (ui.InGamePanel) ui.InGamePanel->SetActive(true);
    LevelManager* lm = LevelManager::Instance();
    lm->CanSelectIcons = true;
    lm->isGameFail = false;
    lm->isGameWin = false;
    if (lm->SwipeControls) {
      lm->SwipeControls->isDragLocked = false;
      lm->SwipeControls->isZoomLocked = false;
    }
  };
  // Without a panel animation there is nothing to run the refill, so play resumes immediately and
  // the paid price still has its effect.
  if (PanelAnimation* panel = PanelOn(FailPanel)) {
    panel->RefillHearts(playOn);
  } else {
    playOn();
  }
}

// ---- power-ups ----

void Uicontoller::LensPowerUp() {
  LevelManager* lm = LevelManager::Instance();
  // With no card in the tray a lens would show nothing: nothing is charged.
  if (!lm->LensPowerinUse && lm->FirstIcon()) {
    // Owned lenses are spent before coins. With one lens and plenty of coins the count drops to 0
    // and the coins are untouched; the next use costs LensPCost.
    if (LensCount >= 1) {
      LensCount -= 1;
      // The stored count is lowered together with LensCount so that the two stay in step.
      if (lm->LensPowerUpINT) lm->LensPowerUpINT->SetValue(lm->LensPowerUpINT->Value() - 1);
      lm->UseLensPower();
      RefreshLensPowerUp();
    } else if (ValueOf(lm->TotalCoinsINT) >= LensPCost) {
      lm->TotalCoinsINT->SetValue(lm->TotalCoinsINT->Value() - LensPCost);
      lm->UseLensPower();
    }
  }
  RefreshLensPowerUp();
}

void Uicontoller::CompassPowerUp() {
  LevelManager* lm = LevelManager::Instance();
  // With no card in the tray the compass could not open: nothing is charged.
  if (!lm->CompassPowerInUse && lm->FirstIcon()) {
    // Same order as the lens: an owned compass first, then coins. If neither covers it, nothing
    // changes.
    if (CompassCount >= 1) {
      CompassCount -= 1;
      if (lm->CompassPowerUpINT)
        lm->CompassPowerUpINT->SetValue(lm->CompassPowerUpINT->Value() - 1);
      lm->CompassPowerUp();
      RefreshLensPowerUp();
    } else if (ValueOf(lm->TotalCoinsINT) >= CompassCost) {
      lm->TotalCoinsINT->SetValue(lm->TotalCoinsINT->Value() - CompassCost);
      lm->CompassPowerUp();
    }
  }
  RefreshLensPowerUp();
}
