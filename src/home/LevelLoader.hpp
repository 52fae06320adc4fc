// The home screen's pack list: builds one card per pack, starts a pack, unlocks one with stars.
#pragma once

#include <vector>

#include "common/GenericSingletonClass.hpp"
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
  /// The hand pointing at the Play button.
  engine::Ref<engine::SceneObject> PlayButtonHand;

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

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void LoadIcons();
  engine::Task CelebrateUnlock();
};
