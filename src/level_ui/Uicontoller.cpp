/*
 * Keeps the level's heads-up display in step with the level controller, creates cards and hint
 * lines, and starts the win and fail panels. `Awake` takes the prices and power-up counts once and
 * `Start` sets the hearts, while `Update` polls the shared coin and power-up values every frame.
 * Cards and hints are built from templates here but registered in the level controller's lists. A
 * win or a failure runs in two steps: an immediate part, then a coroutine that waits 0.5 s, locks
 * swipe dragging and zooming, and passes the heart count to the panel's `PanelAnimation`.
 */
#include "level_ui/Uicontoller.hpp"

#include <string>

#include "camera/SwipeControls.hpp"
#include "content/LevelListData.hpp"
#include "content/PackData.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "feedback/HapticController.hpp"
#include "home/SettingsPanel.hpp"
#include "level/DraggableObject.hpp"
#include "level/HintTextContainer.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level_ui/DisplayLayout.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/Screen.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

PC_INSPECT(Uicontoller, HeartCount, LensPCost, LensCount, CompassCost, CompassCount,
           PlayAgainpressed)
PC_INSPECT_COMPUTED(Uicontoller, "pressed", [](const Uicontoller& u) { return u.nextPressed(); })
PC_INSPECT_COMPUTED(Uicontoller, "hearts", [](const Uicontoller& u) {
  std::vector<std::string> pictures;
  // An unset image still adds an empty string, so entry i always belongs to heart i.
  for (auto& img : u.lifes)
    pictures.push_back(img ? img->picture : std::string());
  return pictures;
})

namespace {

// An unset reference is skipped, so a scene may leave out parts of the display.
void Show(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
HapticController* Haptic() {
  return HapticController::instance;
}
// Null both for an unset object and for one without the component; callers then open no panel.
PanelAnimation* PanelOn(const engine::Ref<engine::SceneObject>& obj) {
  return obj ? obj->GetComponent<PanelAnimation>() : nullptr;
}

}  // namespace

engine::Rect Uicontoller::ViewRect() const {
  if (Layout) return Layout->rects().view;
  const engine::Vec2 size = engine::Screen::Of(engine()).size();
  return {0, 0, size.x, size.y};
}

void Uicontoller::Awake() {
  LevelManager* lm = LevelManager::Instance();
  // Without a level list the prices keep the values they already had.
  if (lm->allLevelsList) {
    LensPCost = lm->allLevelsList->LensPowerUpCost;
    CompassCost = lm->allLevelsList->CompassPowerUpCost;
  }
  if (LensPowerUpCost) LensPowerUpCost->text = std::to_string(LensPCost);
  if (CompassCostText) CompassCostText->text = std::to_string(CompassCost);
  // `Update` writes the badge numbers from the shared values but leaves these two fields alone.
  // They choose which holders are visible, so they must be set before `RefreshLensPowerUp` runs.
  LensCount = ValueOf(lm->LensPowerUpINT);
  CompassCount = ValueOf(lm->CompassPowerUpINT);
  Show(InGamePanel, true);
  RefreshLensPowerUp();
}

void Uicontoller::Start() {
  // Replaces any authored count, and must come before the redraw that reads it.
  HeartCount = 3;
  RefreshHeartsVisual();
}

void Uicontoller::Update() {
  LevelManager* lm = LevelManager::Instance();
  int coins = ValueOf(lm->TotalCoinsINT);
  if (CoinsText) CoinsText->text = std::to_string(coins);
  if (LensCapText) LensCapText->text = std::to_string(ValueOf(lm->LensPowerUpINT));
  if (CompassCapText) CompassCapText->text = std::to_string(ValueOf(lm->CompassPowerUpINT));
  // Having exactly the price is enough: at a price of 50, 49 coins show `Deact_Lens` and 50 show
  // `Active_Lens`.
  if (LensCoinsHolder)
    if (auto* img = LensCoinsHolder->GetComponent<engine::Image>())
      img->picture = coins < LensPCost ? Deact_Lens : Active_Lens;
  if (CompassCoinsHolder)
    if (auto* img = CompassCoinsHolder->GetComponent<engine::Image>())
      img->picture = coins < CompassCost ? Deact_Compass : Active_Compass;
}

// Shows one holder of each pair: a count of 0 gives the coins holder, a count of 1 or more the
// count holder.
void Uicontoller::RefreshLensPowerUp() {
  Show(LensCoinsHolder, LensCount <= 0);
  Show(LensCountHolder, LensCount > 0);
  Show(CompassCoinsHolder, CompassCount <= 0);
  Show(CompassCountHolder, CompassCount > 0);
}

void Uicontoller::RefreshHeartsVisual() {
  // With `HeartCount` 2, indexes 0 and 1 are active and index 2 is disabled. The cast keeps the
  // comparison signed, so a negative count would disable them all.
  for (size_t i = 0; i < lifes.size(); ++i)
    if (lifes[i])
      lifes[i]->picture = static_cast<int>(i) < HeartCount ? ActiveHeart : DisabledHeart;
}

void Uicontoller::SpawnIconPrefab(const NpcInfo* npcInfo, Slots* TargetSlot, int Did) {
  if (!IconPrefab || !IconHolder) return;
  engine::SceneObject* obj = engine().Instantiate(IconPrefab, IconHolder->position(),
                                                  IconHolder->rotation(), IconHolder.get());
  DraggableObject* card = obj ? obj->GetComponent<DraggableObject>() : nullptr;
  // Returning here keeps null cards out of `Icons`.
  if (!card) return;
  card->InitIcon(npcInfo);
  card->CorrectSlot.Reset(TargetSlot);
  card->Data_ID = Did;
  LevelManager::Instance()->Icons.emplace_back(card);
  // Only the first child is scaled, not the card's root; a template without children appears with
  // no pop. `OutBack` overshoots 0.95 slightly before settling.
  if (obj->transform()->childCount() > 0)
    engine::Tweens::Of(engine())
        .Scale(obj->transform()->GetChild(0), 0.95f, 0.25f)
        .SetEase(engine::Ease::OutBack);
}

HintTextContainer* Uicontoller::SpawnHintText(const std::string& s,
                                              const std::vector<const NpcInfo*>& CRefList) {
  if (!TextPrefab || !TextHolder) return nullptr;
  engine::SceneObject* obj = engine().Instantiate(TextPrefab, TextHolder->position(),
                                                  TextHolder->rotation(), TextHolder.get());
  HintTextContainer* hint = obj ? obj->GetComponent<HintTextContainer>() : nullptr;
  if (!hint) return nullptr;
  LevelManager* lm = LevelManager::Instance();
  hint->CusRefId = CRefList;
  // Starts invisible, so the line does not flash at full opacity before the fade begins.
  if (hint->CanvasGroup) hint->CanvasGroup->alpha = 0;
  hint->VerticalLayoutGroup = lm->VerticalLayoutGroup;
  if (hint->infoText) hint->infoText->text = s;
  lm->HintTextList.emplace_back(hint);
  if (auto* layout = TextHolder->gameObject()->GetComponent<engine::VerticalLayoutGroup>())
    layout->SetLayoutVertical();
  hint->UpdateCusId();
  // The tween outlives this call, so the lambda holds its own copy of the reference and tests it
  // at every step.
  engine::Ref<engine::CanvasGroup> group = hint->CanvasGroup;
  engine::Tweens::Of(engine())
      .Float(0.0f, 1.0f, 0.25f,
             [group](float v) {
               if (group) group->alpha = v;
             })
      .SetTarget(hint)
      .OnComplete([] {
        // Runs about 0.25 s later, when the level controller may already be gone.
        if (LevelManager::HasInstance()) LevelManager::Instance()->RefreshHintList();
      });
  return hint;
}

void Uicontoller::ActivateWinPanel() {
  LevelManager* lm = LevelManager::Instance();
  // Done before the pause, so the stars are settled by the time the panel opens.
  lm->CalculateStars();
  if (CoinsHolder && Winpanel) CoinsHolder->SetParent(Winpanel->transform(), true);
  StartCoroutine(WinPanelAfterPause());
}

engine::Task Uicontoller::WinPanelAfterPause() {
  co_await engine::Wait(0.5f);
  LevelManager* lm = LevelManager::Instance();
  // Stores the number after the current one, so level value 4 saves 5; `CurrentLevelINT` itself is
  // not changed here.
  engine::Prefs::Of(engine()).SetInt("C_LevelNo", ValueOf(lm->CurrentLevelINT) + 1);
  if (lm->SwipeControls) {
    lm->SwipeControls->isDragLocked = true;
    lm->SwipeControls->isZoomLocked = true;
  }
  if (PanelAnimation* panel = PanelOn(Winpanel)) panel->EnableWinPanel(HeartCount);
}

void Uicontoller::ActivateFailPanel() {
  // Takes effect at once, so no card can be picked during the pause that follows.
  LevelManager::Instance()->CanSelectIcons = false;
  StartCoroutine(FailPanelAfterPause());
}

engine::Task Uicontoller::FailPanelAfterPause() {
  co_await engine::Wait(0.5f);
  LevelManager* lm = LevelManager::Instance();
  if (lm->SwipeControls) {
    lm->SwipeControls->isDragLocked = true;
    lm->SwipeControls->isZoomLocked = true;
  }
  // The display's own hearts disappear in the same step that starts the panel's hearts group
  // flying from their place.
  for (auto& img : lifes)
    if (img) img->gameObject()->SetActive(false);
  // Cleared before the panel opens, so each failure starts with play-on unused.
  PlayAgainpressed = false;
  if (PanelAnimation* panel = PanelOn(FailPanel)) panel->MoveHeartsFirst(HeartCount);
}

void Uicontoller::DirectSkipToNextLevel() {
  LevelManager::Instance()->NextLevel();
}

void Uicontoller::LoadHomePage() {
  if (SettingsMainpAnel)
    if (auto* settings = SettingsMainpAnel->GetComponent<::SettingsPanel>()) {
      settings->HomeButton();
      // Leaves the way home to the settings panel; falling through would also call
      // `LoadHomeScreen`.
      return;
    }
  // A scene without the settings panel goes home directly.
  LevelManager::Instance()->LoadHomeScreen();
}

void Uicontoller::RetryButton() {
  // The haptic is optional: without a controller the level still reloads.
  if (Haptic()) Haptic()->HapticLight();
  LevelManager::Instance()->ReloadScene();
}

// NextButton, PlayOnButton, the power-up buttons and the coin bursts: UicontollerPanels.cpp.
