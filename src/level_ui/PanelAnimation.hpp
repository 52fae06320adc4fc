// The win and fail panels of a level: opening sequences, stars flying into the progress bar, the
// fail panel's hearts and the play-on refill.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Ref.hpp"
#include "platform/Template.hpp"
#include "platform/Tween.hpp"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

/// The result panel kind.
enum class PanelType { WinPanel = 0, FailPanel = 1 };

/// On the heads-up display's `Winpanel` and `FailPanel` objects; `PanelType` says which. Every
/// reference is authored by the level scene's builder (null ones are skipped). Positions are the
/// interface's world positions, logical pixels. The panel's object stays active for the whole
/// scene; its body (`CanvasGroup`) and hearts group are shown and hidden.
class PanelAnimation : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  ::PanelType PanelType = ::PanelType::WinPanel;
  /// The visible body: shown and hidden, its group opacity faded in.
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  /// The frame, scaled from 0 to 1 on opening.
  engine::Ref<engine::Transform> Container;
  engine::Ref<engine::Transform> Emoji;
  engine::Ref<engine::Transform> Ribbon;
  /// Win: the next button, where the reward coins burst from. Fail: retry (always offered).
  engine::Ref<engine::Transform> Button1;
  /// Fail: the play-on button, offered only when the coins cover the play-on price.
  engine::Ref<engine::Transform> Button2;
  /// Win: the star progress bar group.
  engine::Ref<engine::Transform> BarFiller;
  /// Spins behind the panel while it is open.
  engine::Ref<engine::Transform> Glow;
  /// Win: the two extra buttons of the unlocking page; `Button4` carries an `engine::Button`.
  engine::Ref<engine::Transform> Button3, Button4;
  /// The hearts group (not under the body, so it can stay on screen while the body is hidden).
  engine::Ref<engine::Transform> HeartsContainer;
  /// Fail: the hearts group's place on the open panel.
  engine::Ref<engine::Transform> TargetTransform;
  /// Fail: the hearts group's place over the display's hearts.
  engine::Ref<engine::Transform> HeartStartPos;
  /// The heart images of the group, first heart first (three; the win panel needs at least two).
  /// On the win panel each also carries a `starui`.
  std::vector<engine::Ref<engine::Image>> HeartsImages;
  std::string ActiveHeart, DisabledHeart;
  /// Win: earned and missed star.
  std::string Star, StarInactive;
  /// Win: the progress bar's fill (0..1).
  engine::Ref<engine::Image> barfill;
  /// Win: "collected/needed".
  engine::Ref<engine::Text> ProgressText;
  /// Win: "+reward".
  engine::Ref<engine::Text> CoinRewardText;
  /// Win: the progress bar's star icon, where earned stars fly to.
  engine::Ref<engine::Transform> TargetStar;
  /// Win: the sparkle on the middle star (its tree carries an `engine::UiParticleEffect`).
  engine::Template SparkleEffect;
  /// Win: the flying star.
  engine::Template StarPrefab;
  /// Win: stars collected so far, as the bar shows them.
  int CurrentStars = 0;
  /// Win: stars the next pack needs, or 1000 when there is none.
  int TargetStars = 0;
  /// Win: the hand pointer shown with the extra buttons.
  engine::Ref<engine::SceneObject> HandClickHome;
  /// The opening sequence has started (a second start is refused).
  bool isEnabled = false;

  // ---- operations ----

  /// Closes the panel at once (body hidden, pieces at scale 0, fail: hearts back at their start
  /// and the play-on pulse stopped). Ready for a later opening.
  void DisableAll();
  /// Hides the win panel and allows it to open again (running loops keep running).
  void DisableWinPanel();
  /// Opens the win panel for `amount` hearts left: reward, stars, the star flights to the bar.
  /// Ignored on a fail panel and while the panel is opening or open.
  void EnableWinPanel(int amount);
  /// Pops in the two extra buttons over 0.5 s; `state` true also shows the hand pointer and
  /// makes `Button4` unpressable.
  void EnableWinPanelExtra(bool state);
  /// Flies the hearts group (`amount` full hearts) into the panel over `Speed` seconds, then opens
  /// the panel. Ignored while the panel is opening or open.
  void MoveHeartsFirst(int amount);
  /// Opens the panel's body; the fail panel decides here, once, whether play-on is offered.
  void InitPanel();
  /// Play-on: refills the hearts one by one, closes the body and flies the hearts back over the
  /// display (1.8 s in all), then runs `maincall`. A win panel only clears `isEnabled`.
  void RefillHearts(std::function<void()> maincall);

  /// Seconds of the hearts flight into the fail panel.
  float speed() const { return Speed; }
  /// Whether the play-on button's pulse is running.
  bool loopRunning() const { return static_cast<bool>(LoopTween); }

  void Awake() override;
  void Update() override;

 private:
  engine::Task enableStars();
  engine::Task SpawnStars();
  engine::Task SpawnHearts(std::function<void()> maincall);
  void OpenBody();
  // Hides the body and puts the pieces both panels have at scale 0.
  void HideBody();
  void AfterEmoji();
  void StarLanded(engine::SceneObject* star);
  void SpinGlow();
  engine::Tween Pulse(engine::Transform* t);
  engine::Tween Grow(engine::Transform* t, float duration, engine::Ease ease);
  void FillBar(float duration);

  engine::Tween LoopTween;
  float Speed = 1.0f;
  int amount_ = 0;
  // Stars that fly into the bar: the ones the win adds to the stars value.
  int flights_ = 0;
  bool offerPlayOn_ = false;
};
