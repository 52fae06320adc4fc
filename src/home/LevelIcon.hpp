// One pack's card on the home screen: picture, title, resume level, lock, stars needed.
#pragma once

#include "content/PackData.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {
class EventTrigger;
class Image;
class SceneObject;
class Text;
class UiParticleEffect;
}  // namespace engine
class LevelLoader;

/// Created by the pack list from its `LevelIconPrefab`, filled once by `InitIcon`. A tap on a
/// locked card (press and release on the same pixel) opens its buy or info panel; a release on
/// an unlocked, not completed card starts the pack once the 0.15 s release tween has ended, and
/// on a completed card opens the pack's level strip then.
class LevelIcon : public engine::Component {
 public:
  /// Seconds of the press and release scale tweens.
  static constexpr float kPressSeconds = 0.15f;

  // ---- fields, in declaration order ----

  /// The pack's stars needed (copied by `InitIcon`).
  int StarsNeeded = 0;
  /// The pack picture: colour while unlocked, grey while locked.
  engine::Ref<engine::Image> MainIcon;
  /// Lock mark, completed mark, stars-needed display, resume-level display, unlock invitation.
  engine::Ref<engine::SceneObject> Lock, CompletedText, StarsInfo, Levelinfo, UnlockButton;
  engine::Ref<engine::Text> LevelName, StarsText, LastPlayedLevelText;
  /// The pack list, set by it after `InitIcon`.
  engine::Ref<::LevelLoader> LevelLoader;
  /// The pack's `WorldID` (copied by `InitIcon`).
  int WorldID = 0;
  /// A copy of the pack's record; its unlocked flag and last-played value are the shared values.
  PackData worldData;
  /// Sends the card's pointer down and up to `PointerDown` and `PointerUp`.
  engine::Ref<engine::EventTrigger> ev;
  /// Pointer position at press and release, logical pixels (z 0).
  engine::Vec3 startPos, EndPos;
  /// The hand pointing at this card.
  engine::Ref<engine::SceneObject> HandClick;
  /// Played by the unlock effect.
  engine::Ref<engine::UiParticleEffect> confettieffect;
  /// The small levels button, shown while the pack is unlocked: opens the pack's level strip.
  engine::Ref<engine::SceneObject> LevelsButton;
  /// Unlocked and the last-played value is past the pack's number of levels, which only a won
  /// last level gives (`InitIcon`).
  bool isPackCompleted = false;

  // ---- operations ----

  /// Fills the card from the pack's record (kept by copy) and shows its look.
  void InitIcon(const PackData& WorldData);
  /// Shows the locked or the unlocked look.
  void RefreshVisual();
  /// The card's pointer events.
  void PointerDown();
  void PointerUp();
  /// The levels button: the pack list opens this pack's level strip (unlocked packs only).
  void OpenLevels();
  /// Hides `HandClick`.
  void SelectedEffect();
  /// Unlocks the pack and plays the punch and the confetti (the look is not refreshed here).
  void BuyUnlockEffect();

  /// The pack's unlocked flag (false without one).
  bool IsUnlocked() const;
  /// The pack's last-played value (0 without one).
  int LastPlayed() const;
  /// The level number the card shows and resumes (from 1): the last-played value capped at the
  /// pack's number of levels, since one past it only marks the pack finished.
  int ShownLevel() const;

  void Update() override;
};
