// The home screen's pack list: builds one card per pack, starts a pack, unlocks one with stars.
#pragma once

#include <functional>
#include <vector>

#include "common/GenericSingletonClass.hpp"
#include "content/PlayModeValues.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Ref.hpp"
#include "platform/Template.hpp"

namespace engine {
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class BuyPanel;
class InfoPanel;
class LevelIcon;
class LevelListData;
class LevelStrip;
class SharedBool;
class SharedInt;

/// The home screen's single instance (`LevelLoader::Instance()`), ending with its scene. Authored
/// fields are set by the home screen's builder before it wakes; the transition object, the save
/// manager and the haptic controller must already exist then. On waking it either reveals the
/// home screen or, for a new player (preference "Tut" 0, buy-tutorial flag clear, current pack 0),
/// sends them straight into the first pack's level scene. Shared values and the catalogue outlive
/// every scene, so plain pointers to them are safe; null ones read as 0 or false.
class LevelLoader : public GenericSingletonClass<LevelLoader> {
 public:
  static constexpr const char* kTypeName = "LevelLoader";
  /// Seconds after the home screen's start at which a pack unlocked at the end of the previous
  /// one is celebrated.
  static constexpr float kCelebrationDelay = 3.0f;

  // ---- fields, in declaration order ----

  /// The catalogue; its packs are shown in list order. Required.
  LevelListData* allLevelsList = nullptr;
  /// Parent of the cards.
  engine::Ref<engine::Transform> ContentHolder;
  /// The card template (its root carries a `LevelIcon`).
  engine::Template LevelIconPrefab;
  /// The cards, in catalogue order.
  std::vector<engine::Ref<LevelIcon>> Alllevelicons;
  /// Coins owned, stars owned, and "Level " with the selected pack's last-played value.
  engine::Ref<engine::Text> CoinsText, StarsText, CurrentLevelText;
  SharedInt* CoinsINT = nullptr;
  SharedInt* StarsINT = nullptr;
  SharedInt* CurrentWorldINT = nullptr;
  SharedInt* CurrentLevelINT = nullptr;
  /// The auto-unlock value: -1, or the card position to celebrate.
  SharedInt* AutoUnlockID = nullptr;
  /// The selected card: Play starts its pack. Null when no pack is unlocked.
  engine::Ref<LevelIcon> SelectedIcon;
  /// The locked card whose buy or info panel was opened last.
  engine::Ref<LevelIcon> Buyselect;
  engine::Ref<::BuyPanel> BuyPanelscript;
  engine::Ref<::InfoPanel> InfoPanelscript;
  /// The buy-tutorial flag and the unlock-shown flag.
  SharedBool* isBuyTutShow = nullptr;
  SharedBool* isShowUnlockingPack = nullptr;
  /// The tutorial-done flag: a player who has done the tutorial is never rerouted into it, even
  /// when the preference "Tut" was lost with a damaged preferences file.
  SharedBool* IsTutorialCompltedBOOL = nullptr;
  /// The hand pointing at the Play button.
  engine::Ref<engine::SceneObject> PlayButtonHand;
  /// The level strip of one pack; null: cards open none.
  engine::Ref<::LevelStrip> LevelStripscript;
  /// The replay value: the pack whose strip started the level being played, -1 on the road.
  /// While it is set the home screen opens that pack's strip at its start.
  SharedInt* ReplayPackINT = nullptr;
  /// The play mode and the values of today's puzzle and the endless table.
  PlayModeValues Modes;
  /// The pack whose level scene plays the level of a play mode (today's puzzle, the next table);
  /// that scene makes the level while the transition covers the screen. Empty: those entries do
  /// nothing.
  std::function<int(int mode)> PackOfMode;
  /// The daily entry's lines: "New today" or "Done today", and "Streak N".
  engine::Ref<engine::Text> DailyText, StreakText;
  /// The endless table's entry, shown once the last pack is finished, and its "Table N".
  engine::Ref<engine::SceneObject> TableButton;
  engine::Ref<engine::Text> TableText;

  // ---- operations (wired to buttons and cards) ----

  /// Starts the selected pack at its saved level (the Play button; a released unlocked card).
  /// Nothing selected: nothing happens.
  void loadscene();
  /// Opens the buy panel for `Buyselect`, or the info panel when the stars fall short.
  void OpenBuyPannel();
  /// The buy panel's unlock button: unlocks `Buyselect` when the stars suffice (stars are never
  /// spent), then closes the panel.
  void BuySelected();
  /// The buy panel's close button.
  void CloseBuyPannel();
  /// The info panel's close button.
  void CloseInfoPanel();
  /// Opens the level strip of `icon`'s pack (a card's levels button; a finished card's release).
  void OpenLevelStrip(LevelIcon* icon);
  /// The strip's close button: closes it and returns to the road (the replay value goes to -1).
  void CloseLevelStrip();
  /// A strip's tile: plays level `level` (from 0) of pack `pack` as a replay, whose win and fail
  /// panels lead back to this strip.
  void PlayLevel(int pack, int level);
  /// The daily entry: plays today's puzzle in its pack's setting. It costs nothing and pays its
  /// coins once a day.
  void PlayDaily();
  /// "One more table": plays the next, larger table of the endless table.
  void PlayTable();
  /// Whether the last pack of the catalogue is finished (its last level won).
  bool LastPackFinished() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void LoadIcons();
  engine::Task CelebrateUnlock();
};
