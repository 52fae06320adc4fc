// The level controller: runs one play of a level, from building its scene to the win or failure.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/GenericSingletonClass.hpp"
#include "content/PlayModeValues.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Template.hpp"

namespace engine {
class AnimatorController;
class SceneObject;
class Transform;
class VirtualCamera;
class VerticalLayoutGroup;
}  // namespace engine

// Content records and shared values (src/content/).
class LevelData;
class LevelListData;
class NpcInfo;
class SharedBool;
class SharedEvent;
class SharedInt;
enum class WorldType;

class Compass;
class DraggableObject;
class HintTextContainer;
class NewWorldUnlockPanel;
class Slots;
class SwipeControls;
class Uicontoller;
class worldicon;

/// One per level scene, reached everywhere through `LevelManager::Instance()`. Authored fields are
/// set by the level scene's builder before the component wakes. Shared values (`SharedInt*`,
/// `SharedBool*`, `SharedEvent*`) and the catalogue outlive every scene, so plain pointers to them
/// are safe; null ones are skipped.
class LevelManager : public GenericSingletonClass<LevelManager> {
 public:
  static constexpr const char* kTypeName = "LevelManager";

  // ---- fields, in declaration order ----

  /// Controller given to figures when `WorldType` is pack_1; null keeps the figure's own.
  std::shared_ptr<const engine::AnimatorController> Pack_1;
  /// Controller given to figures for every other `WorldType`; null keeps the figure's own.
  std::shared_ptr<const engine::AnimatorController> Pack_2;
  /// The pack style of this scene.
  ::WorldType WorldType{};
  /// Where the level template is instantiated (world units).
  engine::Ref<engine::Transform> LevelSpawnPos;
  /// The level's drag-and-zoom camera control (the same component as `SwipeControls`).
  engine::Ref<::SwipeControls> controls;
  /// The power-up buttons; hidden on creation while the tutorial is not done.
  engine::Ref<engine::SceneObject> PowerUps;
  /// The running copy of the current level template (its root's record); null before creation.
  engine::Ref<LevelData> currentLevelData;
  /// The heads-up display.
  engine::Ref<::Uicontoller> Uicontoller;
  /// The cards in the tray, in creation order.
  std::vector<engine::Ref<DraggableObject>> Icons;
  /// The hint lines listed, in creation order.
  std::vector<engine::Ref<HintTextContainer>> HintTextList;
  /// The figures placed right, in placement order.
  std::vector<engine::Ref<worldicon>> AllCharacters;
  engine::Ref<engine::VirtualCamera> V_MainCam;
  engine::Ref<engine::VirtualCamera> V_LensHintCamera;
  engine::Ref<engine::VirtualCamera> v_fallFocusCam;
  /// How many sets have been loaded so far.
  int Datano = 0;
  /// The compass pointer (owned by the power-up code).
  engine::Ref<Compass> CompassController;
  /// Seconds of one compass use, copied from the catalogue on creation.
  float CompassTimer = 0;
  bool LensPowerinUse = false;
  bool CompassPowerInUse = false;
  SharedInt* TotalCoinsINT = nullptr;
  SharedInt* CompassPowerUpINT = nullptr;
  SharedInt* LensPowerUpINT = nullptr;
  SharedInt* CurrentWorldINT = nullptr;
  SharedInt* CurrentLevelINT = nullptr;
  SharedInt* StarsINT = nullptr;
  SharedBool* IsTutorialCompltedBOOL = nullptr;
  SharedBool* isShowedBuyTut = nullptr;
  SharedBool* isShowUnlockPack = nullptr;
  /// The catalogue; required (the level cannot be picked without it).
  LevelListData* allLevelsList = nullptr;
  /// Cards react to the pointer only while true.
  bool CanSelectIcons = true;
  /// The hint list's layout, handed to every new hint line.
  engine::Ref<engine::VerticalLayoutGroup> VerticalLayoutGroup;
  bool isTutCompleted = false;
  bool isGameFail = false;
  bool isGameWin = false;
  /// The correct seat of every character, set after set, repeats kept.
  std::vector<engine::Ref<Slots>> AllSlotsAvailable;
  /// Raised at every right placement.
  SharedEvent* PlacementEvent = nullptr;
  /// The same camera control as `controls`.
  engine::Ref<::SwipeControls> SwipeControls;
  /// Announces a newly unlocked pack; null shows nothing.
  engine::Ref<NewWorldUnlockPanel> NewWorldUnlockPanelscript;
  /// Index of the pack this scene plays.
  int currentWorldID = 0;

  /// A notification taking (transform, look): level controllers listen while enabled.
  class FallCamNotification {
   public:
    using Listener = std::function<void(engine::Transform*, bool)>;
    void Add(const void* key, Listener fn) { listeners_.emplace_back(key, std::move(fn)); }
    void Remove(const void* key);
    /// Calls every listener with `t` (null clears the targets) and `look`.
    void Raise(engine::Transform* t, bool look);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

   private:
    std::vector<std::pair<const void*, Listener>> listeners_;
  };
  static FallCamNotification fallCam;

  /// Coin reward of the level just won (set at the win, and again by the win panel).
  int CurrentLevelCoinReward = 0;
  /// Coin price of play-on.
  int PlayOnValue = 0;
  /// The auto-unlock value: -1, or the pack just unlocked by finishing the one before.
  SharedInt* AutoUnlockedLevel = nullptr;

  /// The pack whose level strip started this level (the replay value); -1 or null: the road.
  SharedInt* ReplayPackINT = nullptr;
  /// The play mode and the values of today's puzzle and the endless table.
  PlayModeValues Modes;
  /// The level the generator made, played instead of the catalogue's while the play mode is
  /// today's puzzle or the endless table; empty: the catalogue's.
  engine::Template MadeLevel;
  /// Stars the last win added to the stars value (only those above the level's best); -1 until
  /// `CalculateStars` has counted them.
  int NewStars = -1;

  // ---- operations ----

  /// A card was placed on its correct seat (called before the card marks itself completed):
  /// raises `PlacementEvent`, takes the card off the tray and may load the next set or win.
  void PresonCompleted(DraggableObject* icon);
  /// A figure's fall from a wrong seat ended: one heart less; at 0 the level fails, once.
  /// Hearts never go below 0: once the level has failed, later falls take nothing.
  void ReduceHearts();
  /// Wins the level (once; later calls are ignored until play-on clears the flags).
  void LevelCompleted();
  /// Raises the won level's best stars to the hearts left and adds to the stars value what that
  /// raises it by (all the hearts on a level won for the first time); sets `NewStars`.
  void CalculateStars();
  /// Reloads the pack scene for the next level, or ends the pack. After a replay: the home
  /// screen, with the pack's level strip open (the end of the pack still ends it).
  /// The coin reward for a win with `hearts` hearts left: `R3`, `R2`, else `R1`.
  int RewardFor(int hearts) const;
  void NextLevel();
  /// Guides the player home to unlock the next pack; `C` is the "StarsUnlock" preference.
  void EnableHomeUnlockPage(int C);
  /// Plays the same level again (reloads the active scene).
  void ReloadScene();
  /// Medium haptic, then the home screen.
  void LoadHomeScreen();
  /// Turns the hint list's scrolling on with 4 or more lines, off otherwise.
  void RefreshHintList();
  /// Creates the figure of a dragged card. `Pos`: x, y screen pixels, z distance from the
  /// camera. Returns the figure's root (at the scene root), or null when the template is empty.
  engine::SceneObject* GetWorldIcon(engine::Vec3 Pos, const engine::Template& CharacterPrefab);
  /// The first card in the tray for that very character record, or null.
  DraggableObject* GetIconRelated(const NpcInfo* npcData);
  /// Sets the auto-unlock value to `id` and shows the new-pack panel for pack `id`.
  void UnlockNewWorld(int id);
  /// One-card start: only the first character's card and hint, only its seat open.
  void LoadOnePerson();
  /// The lens: glides the camera to the right seat of the first card in the tray, and 0.1 s later
  /// makes card and seat pulse. Does nothing with an empty tray.
  void UseLensPower();
  /// The compass: opens `CompassController` for `CompassTimer` seconds. Does nothing with an
  /// empty tray (the compass stays free for a later use).
  void CompassPowerUp();
  /// Focuses the fall camera on `t` (look true) or returns to the player's camera.
  void FallCam(engine::Transform* t, bool look);

  /// This level was started from a pack's level strip, not on the road.
  bool IsReplay() const;
  /// The generator made this level (today's puzzle, a table of the endless table): it touches
  /// no pack's progress and adds no stars; its win leads home.
  bool IsMadeLevel() const;
  /// Coins the win with `hearts` left pays: the catalogue's reward for the hearts, but nothing
  /// for a win that raises no best (a replay that beats nothing) and nothing for today's puzzle
  /// once it has been solved today.
  int WinReward(int hearts) const;

  /// True while a set is being created card by card (the set counter has not moved on yet).
  bool isLoadingSet() const { return loadingSet_; }
  /// The first card in the tray, or null when the tray is empty (or that card is gone). Valid
  /// within the calling frame.
  DraggableObject* FirstIcon() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Pays out what is left of a won level's credited reward: leaving the scene before its coin
  /// burst has shown it all (home from the win panel, say) must not hide it until the next start.
  void OnDestroy() override;

 private:
  engine::Task LoadLevelassets(bool useDelay);
  engine::Task SetLoader(bool useDelay);
  engine::Task WinSequence();
  /// The tray is empty: the next set, or the win.
  void TrayEmptied();
  int SetCount() const;
  void LoadScene(int buildIndex);
  /// At the end of a pack (the current level value past its last level), unlocks a locked next
  /// pack and remembers which, for the announcement at Next.
  void UnlockNextPackAtTheEnd();

  float dur = 0.085f;
  /// The level index the win was for (before the current level value moved on); -1 before it.
  int wonLevel_ = -1;
  /// Today's puzzle was still unsolved today when this win came.
  bool dailyFirstToday_ = false;
  bool loadingSet_ = false;
  bool starsCounted_ = false;
  /// The pack this level's win unlocked (the win's save holds it, so a quit before Next keeps
  /// it open); -1: none.
  int unlockedAtWin_ = -1;
};
