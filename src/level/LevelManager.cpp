#include "level/LevelManager.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "camera/SwipeControls.hpp"
#include "content/LevelData.hpp"
#include "content/LevelListData.hpp"
#include "content/LevelStars.hpp"
#include "content/NpcInfo.hpp"
#include "content/PackData.hpp"
#include "content/PlayDays.hpp"
#include "content/SaveManager.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedEvent.hpp"
#include "content/SharedInt.hpp"
#include "content/WorldType.hpp"
#include "feedback/HapticController.hpp"
#include "home/NewWorldUnlockPanel.hpp"
#include "layout/LevelFraming.hpp"
#include "level/DraggableObject.hpp"
#include "level/HintTextContainer.hpp"
#include "level/LevelInspect.hpp"
#include "level/Slots.hpp"
#include "level/worldicon.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Animator.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Transform.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/VirtualCamera.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/SceneChange.hpp"

PC_INSPECT(LevelManager, Datano, isGameWin, isGameFail, CanSelectIcons, Icons, HintTextList,
           AllCharacters, WorldType, currentWorldID, CurrentLevelCoinReward, LensPowerinUse,
           CompassPowerInUse, isTutCompleted, PlayOnValue, AllSlotsAvailable, NewStars)
PC_INSPECT_COMPUTED(LevelManager, "isReplay", [](const LevelManager& m) { return m.IsReplay(); })
PC_INSPECT_COMPUTED(LevelManager, "isMadeLevel",
                    [](const LevelManager& m) { return m.IsMadeLevel(); })
PC_INSPECT_COMPUTED(LevelManager, "isLoadingSet",
                    [](const LevelManager& m) { return m.isLoadingSet(); })

LevelManager::FallCamNotification LevelManager::fallCam;

namespace {

void Show(engine::SceneObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

// ---- the fall-focus notification ----

void LevelManager::FallCamNotification::Remove(const void* key) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [key](const auto& l) { return l.first == key; }),
                   listeners_.end());
}

void LevelManager::FallCamNotification::Raise(engine::Transform* t, bool look) {
  auto copy = listeners_;
  for (auto& l : copy)
    l.second(t, look);
}

// ---- engine calls ----

void LevelManager::Awake() {
  GenericSingletonClass<LevelManager>::Awake();

  AllCharacters.clear();
  isGameFail = false;
  isGameWin = false;
  Set(AutoUnlockedLevel, -1);
  CanSelectIcons = true;
  isTutCompleted = ValueOf(IsTutorialCompltedBOOL);

  ::Uicontoller* ui = Uicontoller.get();
  if (ui && ui->SettingsPanel)
    ui->SettingsPanel->SetActive(ValueOf(IsTutorialCompltedBOOL) || ValueOf(CurrentLevelINT) > 2);
  if (!ValueOf(IsTutorialCompltedBOOL)) Show(PowerUps.get(), false);

  if (!allLevelsList || allLevelsList->AllPacks.empty()) {
    engine::Log::Of(engine()).Error("LevelManager: no catalogue to pick the level from");
    return;
  }
  const engine::Template* picked = &MadeLevel;
  if (!IsMadeLevel()) {
    // The loader guarantees a pack per index and a level per pack; a stale saved pack index is
    // the one thing that may still be out of range.
    int pack = std::clamp(ValueOf(CurrentWorldINT), 0,
                          static_cast<int>(allLevelsList->AllPacks.size()) - 1);
    const PackData& packData = allLevelsList->AllPacks[static_cast<size_t>(pack)];
    if (ValueOf(CurrentLevelINT) >= static_cast<int>(packData.LevelsList.size()))
      Set(CurrentLevelINT, 0);
    int level = std::max(0, ValueOf(CurrentLevelINT));
    if (packData.LevelsList.empty()) return;
    picked = &packData.LevelsList[static_cast<size_t>(level)];
  }
  const engine::Template& levelTemplate = *picked;

  CompassTimer = allLevelsList->compassTimer;

  engine::Vec3 spawn = LevelSpawnPos ? LevelSpawnPos->position() : engine::Vec3::Zero();
  engine::SceneObject* root = engine().Instantiate(levelTemplate, spawn, engine::Quat::Identity());
  currentLevelData.Reset(root ? root->GetComponent<LevelData>() : nullptr);
  LevelData* data = currentLevelData.get();
  if (!data) {
    engine::Log::Of(engine()).Error("LevelManager: the level template has no level record");
    return;
  }
  AllSlotsAvailable.clear();
  for (const OrderSequence& set : data->LevelOrder)
    for (const NpcData& npc : set.Datas)
      AllSlotsAvailable.push_back(npc.CorrectSlot);
  if (controls) {
    controls->minClamp = data->MinClamp;
    controls->maxClamp = data->MaxClamp;
    // The view's middle stays near a seat at every zoom, so a pan never loses the level, and
    // any seated figure can be brought to the middle of the view.
    std::vector<engine::Vec3> seats;
    for (Slots* slot : engine().FindObjectsOfType<Slots>()) {
      const engine::Transform* hold = slot->HoldPos ? slot->HoldPos.get() : slot->transform();
      seats.push_back(hold->position() + engine::Vec3{0, LevelFraming::kFigureMiddle, 0});
    }
    const float height = controls->FollowTarget ? controls->FollowTarget->position().y : spawn.y;
    controls->seatCentres =
        LevelFraming::PanBounds(controls->minClamp, controls->maxClamp, seats, height);
  }
}

void LevelManager::Start() {
  ::Uicontoller* ui = Uicontoller.get();
  if (ui && ui->LevelNoText) {
    const int mode = ValueOf(Modes.playMode);
    ui->LevelNoText->text = !IsMadeLevel() ? "Level " + std::to_string(ValueOf(CurrentLevelINT) + 1)
                            : mode == PlayModeValues::kDaily
                                ? std::string("Daily puzzle")
                                : "Table " + std::to_string(ValueOf(Modes.tablesWon) + 1);
  }
  Datano = 0;
  LevelData* data = currentLevelData.get();
  if (data && ui) {
    if (data->ShowSetLoading) {
      StartCoroutine(LoadLevelassets(false));
    } else {
      for (size_t s = 0; s < data->LevelOrder.size(); ++s) {
        const auto& datas = data->LevelOrder[s].Datas;
        for (size_t i = 0; i < datas.size(); ++i)
          ui->SpawnIconPrefab(datas[i].NpcInfo, datas[i].CorrectSlot.get(),
                              static_cast<int>(s + i));
      }
      for (const HintDataList& hints : data->HintOrders)
        for (const HintInfo& hint : hints.HintInfos)
          ui->SpawnHintText(hint.Hint, hint.RefId);
      Datano = 1;
    }
  }
  LensPowerinUse = false;
  CompassPowerInUse = false;
  if (V_MainCam) V_MainCam->gameObject()->SetActive(true);
  if (V_LensHintCamera) V_LensHintCamera->gameObject()->SetActive(false);
}

void LevelManager::Update() {
  if (engine::Input::Of(engine()).GetKeyUp("C")) LevelCompleted();
}

void LevelManager::OnEnable() {
  fallCam.Add(this, [this](engine::Transform* t, bool look) { FallCam(t, look); });
}

void LevelManager::OnDisable() {
  fallCam.Remove(this);
}

void LevelManager::OnDestroy() {
  if (SaveManager::Instance && TotalCoinsINT)
    SaveManager::Instance->PayCredit(TotalCoinsINT, SaveManager::Instance->CreditOf(TotalCoinsINT));
}

// ---- sets ----

int LevelManager::SetCount() const {
  const LevelData* data = currentLevelData.get();
  return data ? static_cast<int>(data->LevelOrder.size()) : 0;
}

engine::Task LevelManager::LoadLevelassets(bool useDelay) {
  if (Datano < SetCount()) {
    co_await SetLoader(useDelay);
  } else {
    LevelCompleted();
  }
}

engine::Task LevelManager::SetLoader(bool useDelay) {
  loadingSet_ = true;
  const int k = Datano;
  LevelData* data = currentLevelData.get();
  ::Uicontoller* ui = Uicontoller.get();
  if (data && ui) {
    // Index access throughout: the level copy is not changed while a set comes in, but the
    // delayed steps must not hold iterators across waits.
    const size_t cards = data->LevelOrder[static_cast<size_t>(k)].Datas.size();
    for (size_t i = 0; i < cards; ++i) {
      const NpcData& npc = data->LevelOrder[static_cast<size_t>(k)].Datas[i];
      ui->SpawnIconPrefab(npc.NpcInfo, npc.CorrectSlot.get(), static_cast<int>(i));
      if (useDelay) co_await engine::Wait(dur);
    }
    if (k < static_cast<int>(data->HintOrders.size())) {
      const size_t lines = data->HintOrders[static_cast<size_t>(k)].HintInfos.size();
      for (size_t i = 0; i < lines; ++i) {
        const HintInfo& hint = data->HintOrders[static_cast<size_t>(k)].HintInfos[i];
        ui->SpawnHintText(hint.Hint, hint.RefId);
        if (useDelay) co_await engine::Wait(dur);
      }
    }
  }
  ++Datano;
  loadingSet_ = false;
  // The player may have seated every card of this set while it was still coming in; the
  // placement left the moving on to us, so that the set is neither loaded twice nor skipped.
  if (Icons.empty() && !isGameWin) {
    // Lines that came in after their cards were seated missed those placements' solved
    // check; give them theirs now, as the placements would have. A solved line leaves the
    // list itself, hence the copy.
    const std::vector<engine::Ref<HintTextContainer>> listed = HintTextList;
    for (const auto& line : listed)
      if (line) line->CheckSolveState();
    TrayEmptied();
  }
}

void LevelManager::TrayEmptied() {
  const LevelData* data = currentLevelData.get();
  if (!data || !data->ShowSetLoading || Datano >= SetCount()) {
    LevelCompleted();
    return;
  }
  Icons.clear();
  for (auto& line : HintTextList)
    if (line) line->DestroyHint();
  HintTextList.clear();
  StartCoroutine(LoadLevelassets(true));
}

// ---- placements and hearts ----

void LevelManager::PresonCompleted(DraggableObject* icon) {
  if (PlacementEvent) PlacementEvent->Raise();
  Icons.erase(std::remove_if(
                  Icons.begin(), Icons.end(),
                  [icon](const engine::Ref<DraggableObject>& c) { return c.get() == icon || !c; }),
              Icons.end());

  if (Datano > 0 || loadingSet_) {
    engine::Log::Of(engine()).Error("Set Complete");
    if (!Icons.empty()) return;
    // A set is still coming in: its loader moves on once it is complete.
    if (loadingSet_) return;
    TrayEmptied();
    return;
  }

  // The one card of a one-card start was placed: open every seat and bring in the rest of the
  // first set.
  for (auto& seat : AllSlotsAvailable)
    if (seat) seat->SetColEnabled(true);
  if (LevelData* data = currentLevelData.get()) {
    if (!data->LevelOrder.empty() && !data->LevelOrder[0].Datas.empty())
      data->LevelOrder[0].Datas.erase(data->LevelOrder[0].Datas.begin());
    if (!data->HintOrders.empty() && !data->HintOrders[0].HintInfos.empty())
      data->HintOrders[0].HintInfos.erase(data->HintOrders[0].HintInfos.begin());
  }
  Icons.clear();
  for (auto& line : HintTextList)
    if (line) line->DestroyHint();
  HintTextList.clear();
  StartCoroutine(LoadLevelassets(true));
}

void LevelManager::LoadOnePerson() {
  engine::Log::Of(engine()).Error("Load One Person");
  LevelData* data = currentLevelData.get();
  ::Uicontoller* ui = Uicontoller.get();
  if (!data || !ui) return;
  if (!data->LevelOrder.empty() && !data->LevelOrder[0].Datas.empty()) {
    const NpcData& first = data->LevelOrder[0].Datas[0];
    ui->SpawnIconPrefab(first.NpcInfo, first.CorrectSlot.get(), 0);
  }
  if (!data->HintOrders.empty() && !data->HintOrders[0].HintInfos.empty()) {
    const HintInfo& hint = data->HintOrders[0].HintInfos[0];
    ui->SpawnHintText(hint.Hint, hint.RefId);
  }
  for (auto& seat : AllSlotsAvailable)
    if (seat) seat->SetColEnabled(false);
  if (!AllSlotsAvailable.empty() && AllSlotsAvailable[0]) AllSlotsAvailable[0]->SetColEnabled(true);
  if (!Icons.empty() && Icons[0]) Icons[0]->HighlightHint();
  if (!AllSlotsAvailable.empty() && AllSlotsAvailable[0]) AllSlotsAvailable[0]->HighlightHint();
}

void LevelManager::ReduceHearts() {
  ::Uicontoller* ui = Uicontoller.get();
  if (!ui) return;
  // Hearts stop at nothing and a level fails once: a figure still falling when the last heart
  // went takes nothing more.
  if (isGameFail || ui->HeartCount <= 0) return;
  // A figure still falling when the level was won costs nothing: the win's stars are saved.
  if (isGameWin) return;
  ui->HeartCount -= 1;
  int count = ui->HeartCount;
  if (count < static_cast<int>(ui->HeartParticles.size()) &&
      ui->HeartParticles[static_cast<size_t>(count)])
    ui->HeartParticles[static_cast<size_t>(count)]->Play();
  ui->RefreshHeartsVisual();
  if (count == 0) {
    isGameFail = true;
    engine::Log::Of(engine()).Error("Level Fail");
    ui->ActivateFailPanel();
  }
}

// ---- the end of the level ----

void LevelManager::LevelCompleted() {
  // A second win (the key C after the last card, say) would advance the progress twice.
  if (isGameWin) return;
  engine::Log::Of(engine()).Error("Level Completed");
  isGameWin = true;
  ::Uicontoller* ui = Uicontoller.get();
  if (ui && ui->CompassCanvas) ui->CompassCanvas->SetActive(false);
  {
    engine::SaveFile::Batch oneWrite(engine());
    if (IsMadeLevel()) {
      // A made level is outside every pack: only its own record moves on.
      if (ValueOf(Modes.playMode) == PlayModeValues::kDaily) {
        const int today = ValueOf(Modes.today);
        dailyFirstToday_ = ValueOf(Modes.dailyDone) != today;
        PlayDays::Record(today, Modes.dailyDone, Modes.dailyStreak);
      } else {
        Set(Modes.tablesWon, ValueOf(Modes.tablesWon) + 1);
      }
    } else {
      const int won = ValueOf(CurrentLevelINT);
      wonLevel_ = won;
      Set(CurrentLevelINT, won + 1);
      if (allLevelsList && currentWorldID >= 0 &&
          currentWorldID < static_cast<int>(allLevelsList->AllPacks.size())) {
        const PackData& pack = allLevelsList->AllPacks[static_cast<size_t>(currentWorldID)];
        const int n = static_cast<int>(pack.LevelsList.size());
        // The counter is the number of the level to resume (from 1). It reaches n when level n
        // is the next to play, and one past it, "finished", only when that last level itself is
        // won: the pack card must not call a pack completed while its last level is unplayed.
        if (pack.LastPlayedLevelId) {
          const int last = pack.LastPlayedLevelId->Value();
          // A replay of a level already passed leaves the road where it is; only the road's
          // next level moves it on, wherever it was started from.
          const bool onRoad = !IsReplay() || won == last - 1;
          if (onRoad && (last < n || (last == n && won == n - 1)))
            pack.LastPlayedLevelId->SetValue(last + 1);
        }
      }
      UnlockNextPackAtTheEnd();
    }
    CalculateStars();
    starsCounted_ = true;
    const int hearts = ui ? std::clamp(ui->HeartCount, 0, 3) : 0;
    CurrentLevelCoinReward = WinReward(hearts);
    if (SaveManager::Instance) SaveManager::Instance->Credit(TotalCoinsINT, CurrentLevelCoinReward);
  }
  if (controls) controls->LevelComlpleteZoomOut();
  StartCoroutine(WinSequence());
}

int LevelManager::RewardFor(int hearts) const {
  if (!allLevelsList) return 0;
  return hearts == 3 ? allLevelsList->R3 : hearts == 2 ? allLevelsList->R2 : allLevelsList->R1;
}

engine::Task LevelManager::WinSequence() {
  for (auto& figure : AllCharacters)
    if (figure) figure->PlayCelebration();
  co_await engine::Wait(1.25f);
  if (HapticController::instance) HapticController::instance->HapticMedium();
  ::Uicontoller* ui = Uicontoller.get();
  if (!ui) co_return;
  if (ui->ConfettiWin) ui->ConfettiWin->Play();
  ui->ActivateWinPanel();
}

void LevelManager::CalculateStars() {
  // The win counted them already; the win panel's call must not count them twice.
  if (starsCounted_) return;
  if (!Uicontoller) return;
  const int hearts = Uicontoller->HeartCount;
  if (IsMadeLevel()) {
    // Stars open packs; a made level belongs to none.
    NewStars = 0;
    return;
  }
  NewStars = std::max(0, hearts);
  if (allLevelsList && currentWorldID >= 0 &&
      currentWorldID < static_cast<int>(allLevelsList->AllPacks.size()))
    NewStars = LevelStars::RecordWin(allLevelsList->AllPacks[static_cast<size_t>(currentWorldID)],
                                     wonLevel_ >= 0 ? wonLevel_ : ValueOf(CurrentLevelINT), hearts);
  if (StarsINT) StarsINT->SetValue(StarsINT->Value() + NewStars);
}

bool LevelManager::IsMadeLevel() const {
  return static_cast<bool>(MadeLevel) && ValueOf(Modes.playMode) != PlayModeValues::kRoad;
}

int LevelManager::WinReward(int hearts) const {
  if (!allLevelsList) return 0;
  const int reward = hearts == 3   ? allLevelsList->R3
                     : hearts == 2 ? allLevelsList->R2
                                   : allLevelsList->R1;
  if (IsMadeLevel())
    return ValueOf(Modes.playMode) == PlayModeValues::kDaily && !dailyFirstToday_ ? 0 : reward;
  return NewStars == 0 ? 0 : reward;
}

bool LevelManager::IsReplay() const {
  return ReplayPackINT && ReplayPackINT->Value() >= 0;
}

void LevelManager::NextLevel() {
  if (IsMadeLevel()) {
    LoadScene(0);
    return;
  }
  if (!allLevelsList || allLevelsList->AllPacks.empty()) return;
  const auto& packs = allLevelsList->AllPacks;
  int pack = std::clamp(ValueOf(CurrentWorldINT), 0, static_cast<int>(packs.size()) - 1);
  int n = static_cast<int>(packs[static_cast<size_t>(pack)].LevelsList.size());
  if (ValueOf(CurrentLevelINT) < n) {
    // A replay goes back to the strip it came from (the home screen opens it), not on along
    // the road.
    LoadScene(IsReplay() ? 0 : engine().activeSceneIndex());
    return;
  }
  engine::Log::Of(engine()).Error("New World Unlocking");
  // The pack's end is one change of the save: level 0 and the announcement. The next pack was
  // unlocked by the win itself; the panel shows that it was locked until then.
  engine::SaveFile::Batch oneWrite(engine());
  if (unlockedAtWin_ < 0) UnlockNextPackAtTheEnd();
  Set(CurrentLevelINT, 0);
  if (unlockedAtWin_ >= 0) {
    UnlockNewWorld(unlockedAtWin_);
  } else {
    LoadScene(0);
  }
}

void LevelManager::UnlockNextPackAtTheEnd() {
  if (!allLevelsList || allLevelsList->AllPacks.empty()) return;
  const auto& packs = allLevelsList->AllPacks;
  const int pack = std::clamp(ValueOf(CurrentWorldINT), 0, static_cast<int>(packs.size()) - 1);
  const int n = static_cast<int>(packs[static_cast<size_t>(pack)].LevelsList.size());
  if (ValueOf(CurrentLevelINT) < n) return;
  const int next = (pack + 1) % static_cast<int>(packs.size());
  SharedBool* unlocked = packs[static_cast<size_t>(next)].UnlockStatus;
  if (ValueOf(unlocked)) return;
  Set(unlocked, true);
  unlockedAtWin_ = next;
}

DraggableObject* LevelManager::FirstIcon() const {
  return Icons.empty() ? nullptr : Icons.front().get();
}

void LevelManager::UnlockNewWorld(int id) {
  Set(AutoUnlockedLevel, id);
  if (NewWorldUnlockPanelscript && allLevelsList && id >= 0 &&
      id < static_cast<int>(allLevelsList->AllPacks.size()))
    NewWorldUnlockPanelscript->InitPanel(allLevelsList->AllPacks[static_cast<size_t>(id)]);
}

void LevelManager::EnableHomeUnlockPage(int C) {
  Set(isShowedBuyTut, false);
  Set(isShowUnlockPack, true);
  PanelAnimation* panel = nullptr;
  if (Uicontoller && Uicontoller->Winpanel)
    panel = Uicontoller->Winpanel->GetComponent<PanelAnimation>();
  if (C == 0) {
    engine::Prefs::Of(engine()).SetInt("StarsUnlock", 1);
    if (panel) panel->EnableWinPanelExtra(true);
  } else {
    if (panel) panel->EnableWinPanelExtra(false);
  }
}

void LevelManager::ReloadScene() {
  LoadScene(engine().activeSceneIndex());
}

void LevelManager::LoadHomeScreen() {
  if (HapticController::instance) HapticController::instance->HapticMedium();
  LoadScene(0);
}

void LevelManager::LoadScene(int buildIndex) {
  SceneChange::In(engine(), buildIndex);
}

void LevelManager::RefreshHintList() {
  ::Uicontoller* ui = Uicontoller.get();
  if (!ui) return;
  bool scroll = HintTextList.size() >= 4;
  if (ui->HintScrollRect) ui->HintScrollRect->SetEnabled(scroll);
  if (ui->verticalScrollWheel) ui->verticalScrollWheel->SetActive(scroll);
}

// ---- figures and cards ----

engine::SceneObject* LevelManager::GetWorldIcon(engine::Vec3 Pos,
                                                const engine::Template& CharacterPrefab) {
  engine::Vec3 world = Pos;
  if (engine::Camera* cam = engine::Camera::main(engine())) world = cam->ScreenToWorldPoint(Pos);
  engine::SceneObject* figure =
      engine().Instantiate(CharacterPrefab, world, engine::Quat::Identity());
  if (!figure) return nullptr;
  if (auto* icon = figure->GetComponent<worldicon>())
    if (engine::Animator* anim = icon->characterAnim.get()) {
      const auto& controller = WorldType == WorldType::pack_1 ? Pack_1 : Pack_2;
      if (controller) anim->SetRuntimeAnimatorController(controller);
    }
  return figure;
}

DraggableObject* LevelManager::GetIconRelated(const NpcInfo* npcData) {
  for (auto& card : Icons)
    if (card && card->NpcInfo == npcData) return card.get();
  return nullptr;
}

void LevelManager::FallCam(engine::Transform* t, bool look) {
  engine::VirtualCamera* cam = v_fallFocusCam.get();
  engine::VirtualCamera* drag = SwipeControls ? SwipeControls->DragCam.get() : nullptr;
  if (look) {
    if (cam) {
      cam->lookAt.Reset(t);
      cam->follow.Reset(t);
      cam->gameObject()->SetActive(true);
    }
    if (drag) drag->gameObject()->SetActive(false);
  } else {
    if (cam) {
      cam->lookAt.Reset(nullptr);
      cam->follow.Reset(nullptr);
      cam->gameObject()->SetActive(false);
    }
    if (drag) drag->gameObject()->SetActive(true);
  }
}
