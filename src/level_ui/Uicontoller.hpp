// The level's heads-up display: tray, hint list, hearts, coins, power-up badges and panels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Template.hpp"
#include "platform/ui/Rect.hpp"

namespace engine {
class Image;
class SceneObject;
class ScrollRect;
class Text;
class Transform;
class UiParticleEffect;
}  // namespace engine
class DisplayLayout;
class HintTextContainer;
class NpcInfo;
class Slots;

/// One per level scene; the level controller holds it as `Uicontoller`. Authored fields are set
/// by the level scene's builder. Button operations are wired to buttons named after them.
class Uicontoller : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// The coin of the coin bursts.
  engine::Template CoinPrefab;
  /// Parent of the card tray; cards are created at its position.
  engine::Ref<engine::Transform> IconHolder;
  /// Parent of the hint list (carries a vertical layout group).
  engine::Ref<engine::Transform> TextHolder;
  engine::Ref<engine::Transform> EmptyTextHolder;
  engine::Ref<engine::Transform> IconTutorialHolder;
  /// The coin counter group; moved under the win panel on a win.
  engine::Ref<engine::Transform> CoinsHolder;
  /// Where flying coins end (logical pixels).
  engine::Ref<engine::Transform> CoinTarget;
  /// The card template (its root carries a `DraggableObject`).
  engine::Template IconPrefab;
  /// The hint line template (its root carries a `HintTextContainer`).
  engine::Template TextPrefab;
  /// Hearts left.
  int HeartCount = 0;
  int LensPCost = 0;
  int LensCount = 0;
  int CompassCost = 0;
  int CompassCount = 0;
  /// The three heart images, first heart first.
  std::vector<engine::Ref<engine::Image>> lifes;
  /// One burst per heart position.
  std::vector<engine::Ref<engine::UiParticleEffect>> HeartParticles;
  std::string ActiveHeart, DisabledHeart;
  std::string Active_Lens, Deact_Lens;
  std::string Active_Compass, Deact_Compass;
  /// The display's panel; a dragged card's face moves under it.
  engine::Ref<engine::SceneObject> InGamePanel;
  /// Each carries a `PanelAnimation`.
  engine::Ref<engine::SceneObject> Winpanel, FailPanel;
  engine::Ref<engine::SceneObject> CompassCanvas;
  engine::Ref<engine::SceneObject> LensCoinsHolder, LensCountHolder;
  engine::Ref<engine::SceneObject> CompassCoinsHolder, CompassCountHolder;
  engine::Ref<engine::Text> CoinsText;
  engine::Ref<engine::Text> LensCapText, CompassCapText;
  engine::Ref<engine::Text> LevelNoText;
  engine::Ref<engine::Text> LensPowerUpCost, CompassCostText;
  engine::Ref<engine::UiParticleEffect> ConfettiWin;
  engine::Ref<engine::ScrollRect> HintScrollRect;
  engine::Ref<engine::SceneObject> verticalScrollWheel;
  /// The settings access, shown only when the tutorial is done or past level 3.
  engine::Ref<engine::SceneObject> SettingsPanel;
  /// Carries the settings panel component.
  engine::Ref<engine::SceneObject> SettingsMainpAnel;
  /// Lays the display out on the screen; tells where its parts are now.
  engine::Ref<DisplayLayout> Layout;

 private:
  bool pressed = false;

 public:
  /// The play-on button has been used since the fail panel last opened.
  bool PlayAgainpressed = false;

  // ---- operations ----

  /// Creates one card in the tray for `npcInfo` with its right seat, numbered `Did`, and appends
  /// it to the level controller's `Icons`. Null when the template is empty.
  void SpawnIconPrefab(const NpcInfo* npcInfo, Slots* TargetSlot, int Did);
  /// Creates one hint line, appends it to `HintTextList`, links its cards and fades it in over
  /// 0.25 s. Returns it (valid this frame), or null when the template is empty.
  HintTextContainer* SpawnHintText(const std::string& s,
                                   const std::vector<const NpcInfo*>& CRefList);
  /// Redraws the hearts from `HeartCount`.
  void RefreshHeartsVisual();
  /// Hands over to the win panel (stars first, the panel 0.5 s later).
  void ActivateWinPanel();
  /// Stops card selection and hands over to the fail panel 0.5 s later.
  void ActivateFailPanel();
  /// The win panel's next button: pays the reward, then the next level (once per scene).
  void NextButton();
  /// Moves on without the reward burst.
  void DirectSkipToNextLevel();
  /// The home button: through the settings panel.
  void LoadHomePage();
  /// Light haptic, then the same level again.
  void RetryButton();
  /// Buys three new hearts after a failure for the level's `PlayOnValue` coins (once per
  /// failure; without enough coins a heavy haptic and nothing else).
  void PlayOnButton();
  /// The lens button: a remaining lens first, else the lens price in coins. Refused while a lens
  /// use runs or the tray is empty.
  void LensPowerUp();
  /// The compass button: as the lens, with the compass count and price.
  void CompassPowerUp();
  /// The reward burst, a delayed step to start on this component: `MoneyAmount` coins spring
  /// from the win panel's first button 0.1 s apart and fly into the coin counter, each paying one
  /// coin (and writing "Coins") when it arrives. `callback` runs once, when the fifth coin
  /// arrives, or the last one of a smaller burst (at once for none).
  engine::Task CashExplode(int MoneyAmount, std::function<void()> callback);
  /// Two coins spring from the screen point of `Pos` (world units) and fly into the counter,
  /// each adding one coin on arrival.
  void spawnCoinsOnTables(engine::Vec3 Pos);

  /// The part of the screen the display leaves to the 3D view now (logical pixels), where what
  /// happens in the level is shown; the whole screen without a `Layout`.
  engine::Rect ViewRect() const;

  /// Whether the next button has been used in this scene.
  bool nextPressed() const { return pressed; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void RefreshLensPowerUp();
  engine::Task WinPanelAfterPause();
  engine::Task FailPanelAfterPause();
};
