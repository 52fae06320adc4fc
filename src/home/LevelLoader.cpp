/*
 * Runs the home screen: sends a new player into the first level, builds the pack cards, rewrites
 * the texts each frame and turns button presses into a scene to load. Each play method writes its
 * shared values first and asks `SceneContoller` for the scene last. Scene numbers are one above
 * pack numbers, so pack 0 is scene 1. Cards name themselves in `SelectedIcon` to be played and in
 * `Buyselect` to be bought, and the methods here read the pack from there. In `AutoUnlockID` and
 * `ReplayPackINT`, -1 means none.
 */
#include "home/LevelLoader.hpp"

#include <string>

#include "content/LevelListData.hpp"
#include "content/LevelStars.hpp"
#include "content/PlayDays.hpp"
#include "content/ProgressKeys.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "feedback/HapticController.hpp"
#include "home/BuyPanel.hpp"
#include "home/InfoPanel.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelStrip.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/SaveFile.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Storage.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/SceneContoller.hpp"

PC_INSPECT(LevelLoader, SelectedIcon, Buyselect, Alllevelicons, LevelStripscript)
PC_INSPECT_COMPUTED(LevelLoader, "selectedWorldID", [](const LevelLoader& l) {
  // -1 stands for no card, because 0 is a real pack number.
  return l.SelectedIcon ? l.SelectedIcon->WorldID : -1;
})
PC_INSPECT_COMPUTED(LevelLoader, "buyselectWorldID",
                    [](const LevelLoader& l) { return l.Buyselect ? l.Buyselect->WorldID : -1; })
PC_INSPECT_COMPUTED(LevelLoader, "CoinsText",
                    [](const LevelLoader& l) { return l.CoinsText ? l.CoinsText->text : ""; })
PC_INSPECT_COMPUTED(LevelLoader, "StarsText",
                    [](const LevelLoader& l) { return l.StarsText ? l.StarsText->text : ""; })
PC_INSPECT_COMPUTED(LevelLoader, "CurrentLevelText", [](const LevelLoader& l) {
  return l.CurrentLevelText ? l.CurrentLevelText->text : "";
})
PC_INSPECT_COMPUTED(LevelLoader, "DailyText",
                    [](const LevelLoader& l) { return l.DailyText ? l.DailyText->text : ""; })
PC_INSPECT_COMPUTED(LevelLoader, "StreakText",
                    [](const LevelLoader& l) { return l.StreakText ? l.StreakText->text : ""; })
PC_INSPECT_COMPUTED(LevelLoader, "TableText",
                    [](const LevelLoader& l) { return l.TableText ? l.TableText->text : ""; })
PC_INSPECT_COMPUTED(LevelLoader, "tableShown",
                    [](const LevelLoader& l) { return l.LastPackFinished(); })
PC_INSPECT_COMPUTED(LevelLoader, "playHandShown", [](const LevelLoader& l) {
  return l.PlayButtonHand && l.PlayButtonHand->activeSelf();
})

namespace {

// Lets the buttons work in a scene that has no haptic controller.
void HapticMedium() {
  if (HapticController::instance) HapticController::instance->HapticMedium();
}

}  // namespace

void LevelLoader::Awake() {
  GenericSingletonClass<LevelLoader>::Awake();
  SceneContoller* scenes = SceneContoller::Instance;
  // An absent key reads as 0, which the test below takes as one sign of a new player.
  const int tut = engine::Prefs::Of(engine()).GetInt(ProgressKeys::Tut, 0);
  // A save folder with a file that could not be read or was damaged is no new player's (a lost
  // "Tut" must not send a returning player into the first level): the home screen says what
  // was found instead.
  const engine::Storage& storage = engine::Storage::Of(engine());
  const bool troubledSave = storage.isKept(engine::SaveFile::kFileName) ||
                            storage.isKept(engine::Prefs::kFileName) || !storage.notice().empty();
  // Any single sign of earlier play, or trouble with the save, keeps the player on the home
  // screen. A shared value that is not set reads false or 0 and so does not count as a sign.
  if (tut != 0 || ValueOf(isBuyTutShow) || ValueOf(CurrentWorldINT) != 0 ||
      ValueOf(IsTutorialCompltedBOOL) || troubledSave) {
    if (scenes) scenes->FadeEnd();
  } else {
    // A new player goes straight into the first level, where the tutorial waits.
    engine::Log::Of(engine()).Error("Rerouted Scene Loaded ");
    // The test above has already found 0 here; setting it again still calls the value's listeners.
    Set(CurrentWorldINT, 0);
    if (scenes) scenes->LoadsceneWithDelay(1);
    // World 0 plus 1 gives scene 1. `Awake` does not return here, so the texts and cards below are
    // still set up.
    engine().LoadScene(ValueOf(CurrentWorldINT) + 1);
  }
  if (CoinsText) CoinsText->text = std::to_string(ValueOf(CoinsINT));
  if (StarsText) StarsText->text = std::to_string(ValueOf(StarsINT));
  // Emptied first because `LoadIcons` only appends.
  Alllevelicons.clear();
  LoadIcons();
  if (ValueOf(isShowUnlockingPack)) {
    engine::Log::Of(engine()).Error("Enable Hands on pack");
    // The hand belongs to the second card, so nothing is shown with fewer than two cards.
    if (Alllevelicons.size() > 1 && Alllevelicons[1] && Alllevelicons[1]->HandClick)
      Alllevelicons[1]->HandClick->SetActive(true);
  }
}

void LevelLoader::LoadIcons() {
  if (!allLevelsList) return;
  for (const PackData& pack : allLevelsList->AllPacks) {
    engine::SceneObject* obj = engine().Instantiate(LevelIconPrefab, engine::Vec3{},
                                                    engine::Quat::Identity(), ContentHolder.get());
    LevelIcon* icon = obj ? obj->GetComponent<LevelIcon>() : nullptr;
    if (!icon) continue;
    icon->InitIcon(pack);
    icon->LevelLoader = this;
    Alllevelicons.emplace_back(icon);
  }
  // Goes from the last card down, so the furthest unlocked pack is selected: with packs 0 to 2 of
  // 4 unlocked, card 2 is chosen. The index is tested before it is lowered, which lets the
  // unsigned loop end at 0 and skip an empty list. With no pack unlocked, `SelectedIcon` keeps its
  // value.
  for (size_t i = Alllevelicons.size(); i-- > 0;) {
    LevelIcon* icon = Alllevelicons[i].get();
    if (icon && icon->IsUnlocked()) {
      SelectedIcon = icon;
      icon->SelectedEffect();
      break;
    }
  }
}

// Both steps here need the cards that `Awake` built.
void LevelLoader::Start() {
  if (ValueOf(AutoUnlockID) >= 0) StartCoroutine(CelebrateUnlock());
  // Back from a replay: the strip it was started from is open again.
  const int replayed = ValueOf(ReplayPackINT);
  // The pointer is tested as well, because a missing value would read 0, which is a valid pack
  // number.
  if (ReplayPackINT && replayed >= 0)
    for (auto& icon : Alllevelicons)
      if (icon && icon->WorldID == replayed) OpenLevelStrip(icon.get());
}

engine::Task LevelLoader::CelebrateUnlock() {
  co_await engine::Wait(kCelebrationDelay);
  // Read again after the wait instead of being passed in by `Start`, so a change made meanwhile
  // counts. The number is used as an index into the cards and is therefore checked against their
  // count.
  int at = ValueOf(AutoUnlockID);
  if (at >= 0 && at < static_cast<int>(Alllevelicons.size()) && Alllevelicons[at])
    Alllevelicons[at]->BuyUnlockEffect();
  // Reset even when no card matched, so that the next visit to the home screen does not celebrate
  // again.
  Set(AutoUnlockID, -1);
}

// Polls the shared values each frame instead of listening to them, so the texts follow a change
// wherever it was made.
void LevelLoader::Update() {
  if (CoinsText) CoinsText->text = std::to_string(ValueOf(CoinsINT));
  if (StarsText) StarsText->text = std::to_string(ValueOf(StarsINT));
  if (SelectedIcon && CurrentLevelText)
    CurrentLevelText->text = "Level " + std::to_string(SelectedIcon->ShownLevel());
  // The daily puzzle counts as done when these two values are equal. The streak is passed through
  // `PlayDays::ShownStreak` with both of them instead of being shown as stored.
  const int today = ValueOf(Modes.today), done = ValueOf(Modes.dailyDone);
  if (DailyText) DailyText->text = done == today ? "Done today" : "New today";
  if (StreakText)
    StreakText->text =
        "Streak " + std::to_string(PlayDays::ShownStreak(today, done, ValueOf(Modes.dailyStreak)));
  if (TableButton) TableButton->SetActive(LastPackFinished());
  // Names the table to be played next: after 2 won tables it reads "Table 3".
  if (TableText) TableText->text = "Table " + std::to_string(ValueOf(Modes.tablesWon) + 1);
}

// Looks at the last pack in the list only, with the same rule as `LevelIcon::isPackCompleted` but
// read afresh: of 20 levels, a last-played value of 20 is not finished and 21 is. An empty list is
// not finished either.
bool LevelLoader::LastPackFinished() const {
  if (!allLevelsList || allLevelsList->AllPacks.empty()) return false;
  const PackData& last = allLevelsList->AllPacks.back();
  return ValueOf(last.UnlockStatus) &&
         ValueOf(last.LastPlayedLevelId) > static_cast<int>(last.LevelsList.size());
}

void LevelLoader::PlayDaily() {
  if (!PackOfMode) return;
  HapticMedium();
  const int pack = PackOfMode(PlayModeValues::kDaily);
  // A negative pack ends the call before any shared value is set here or a scene is loaded; the
  // haptic has already played.
  if (pack < 0) return;
  // Forgets an earlier replay, so `Start` does not reopen its level strip on the way back.
  Set(ReplayPackINT, -1);
  Set(Modes.playMode, PlayModeValues::kDaily);
  engine::Log::Of(engine()).Error("Daily Puzzle Pressed");
  if (SceneContoller::Instance) SceneContoller::Instance->LoadScene(pack + 1);
}

void LevelLoader::PlayTable() {
  // Repeats the condition that shows `TableButton`, so the rule holds however this is called.
  if (!PackOfMode || !LastPackFinished()) return;
  HapticMedium();
  const int pack = PackOfMode(PlayModeValues::kTable);
  if (pack < 0) return;
  Set(ReplayPackINT, -1);
  Set(Modes.playMode, PlayModeValues::kTable);
  engine::Log::Of(engine()).Error("One More Table Pressed");
  if (SceneContoller::Instance) SceneContoller::Instance->LoadScene(pack + 1);
}

// Plays the pack in `SelectedIcon`, put there by `LoadIcons`, by a released card or by
// `BuySelected`; with none selected it does nothing.
void LevelLoader::loadscene() {
  LevelIcon* icon = SelectedIcon.get();
  if (!icon) return;
  if (PlayButtonHand) PlayButtonHand->SetActive(false);
  HapticMedium();
  // Which pack and which level in it: one change of the save, never half of it.
  engine::SaveFile::Batch oneWrite(engine());
  Set(ReplayPackINT, -1);
  Set(Modes.playMode, PlayModeValues::kRoad);
  Set(CurrentWorldINT, icon->WorldID);
  // A finished pack (one past its last level) resumes at its last level, the number shown.
  int last = icon->ShownLevel();
  // The shown level counts from 1 and the stored one from 0: 5 is stored as 4. A shown level of 0
  // is stored as 0, not as -1.
  Set(CurrentLevelINT, last > 0 ? last - 1 : 0);
  engine::Log::Of(engine()).Error("Play Button Pressed");
  int index = icon->WorldID + 1;
  // A `WorldID` of -1 would give scene 0, which is replaced by scene 1.
  if (SceneContoller::Instance) SceneContoller::Instance->LoadScene(index == 0 ? 1 : index);
}

void LevelLoader::OpenBuyPannel() {
  // `Awake` shows the hand on the second card while this flag is set, so the first press on a
  // locked card ends that hint for later visits.
  Set(isShowUnlockingPack, false);
  HapticMedium();
  LevelIcon* icon = Buyselect.get();
  if (!icon) return;
  // Reaching the requirement exactly is enough: with 15 needed, 15 stars open the buy panel and 14
  // the info panel.
  if (ValueOf(StarsINT) < icon->worldData.StarsNeeded) {
    if (InfoPanelscript) InfoPanelscript->InitPanel(icon->worldData);
  } else {
    if (icon->HandClick) icon->HandClick->SetActive(false);
    if (BuyPanelscript) BuyPanelscript->InitPanel(icon->worldData);
  }
}

void LevelLoader::BuySelected() {
  LevelIcon* icon = Buyselect.get();
  if (!icon) return;
  // Checked again at the moment of buying. The stars are a threshold, not a price: nothing here
  // takes them away.
  if (ValueOf(StarsINT) < icon->worldData.StarsNeeded) {
    Buyselect = nullptr;
    CloseBuyPannel();
    return;
  }
  // Must precede `RefreshVisual`, which picks the look by the flag that this call sets.
  icon->BuyUnlockEffect();
  // From now on `loadscene` plays the newly unlocked pack.
  SelectedIcon = icon;
  icon->RefreshVisual();
  icon->SelectedEffect();
  CloseBuyPannel();
}

void LevelLoader::CloseBuyPannel() {
  HapticMedium();
  if (BuyPanelscript) BuyPanelscript->DisableAllItems();
}

void LevelLoader::CloseInfoPanel() {
  HapticMedium();
  if (InfoPanelscript) InfoPanelscript->DisableAllItems();
}

void LevelLoader::OpenLevelStrip(LevelIcon* icon) {
  if (!icon || !icon->IsUnlocked() || !LevelStripscript) return;
  HapticMedium();
  // The card's copy of the record will do, because its unlocked flag and last-played value still
  // point to the shared values.
  LevelStripscript->OpenStrip(icon->worldData);
}

void LevelLoader::CloseLevelStrip() {
  HapticMedium();
  // Otherwise `Start` would open the strip again on the next visit.
  Set(ReplayPackINT, -1);
  if (LevelStripscript) LevelStripscript->DisableAllItems();
}

// `pack` is an index into `AllPacks` and `level` counts from 0; a call that fails any check leaves
// the shared values and the scene as they are.
void LevelLoader::PlayLevel(int pack, int level) {
  if (!allLevelsList || pack < 0 || pack >= static_cast<int>(allLevelsList->AllPacks.size()))
    return;
  const PackData& data = allLevelsList->AllPacks[static_cast<size_t>(pack)];
  // A level equal to the passed count is still allowed: with 3 passed, levels 0 to 3 are accepted
  // and 4 is refused, within the length of the list.
  if (!ValueOf(data.UnlockStatus) || level < 0 ||
      level >= static_cast<int>(data.LevelsList.size()) || level > LevelStars::Passed(data))
    return;
  HapticMedium();
  // Remembers the pack, unlike the other play methods, so that `Start` reopens its strip when the
  // player comes back.
  Set(ReplayPackINT, pack);
  Set(Modes.playMode, PlayModeValues::kRoad);
  Set(CurrentWorldINT, pack);
  Set(CurrentLevelINT, level);
  engine::Log::Of(engine()).Error("Replay Level Pressed");
  if (SceneContoller::Instance) SceneContoller::Instance->LoadScene(pack + 1);
}
