// The result panels, the compass display, and the coin, flying star and sparkle templates of a
// level scene's heads-up display.
#pragma once

#include "platform/Engine.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Template.hpp"

class Compass;
class PanelAnimation;
class Uicontoller;

/// Builders called by the level scene's assembly. Every panel covers the logical screen
/// (1080 x 1920) under `hud` (the display's canvas object); positions are logical pixels. Buttons
/// are named after the display operation they are wired to; a button pressed after the display
/// is gone does nothing.
class PanelTemplates {
 public:
  /// The coin of the coin bursts (64 px, carries a `FlyingCoin`).
  static engine::Template Coin();
  /// The star that flies from the win panel into its progress bar (90 px).
  static engine::Template FlyingStar();
  /// The sparkle played on the win panel's middle star (an interface particle burst).
  static engine::Template Sparkle();
  /// The win panel: body, glow, ribbon, emoji, reward, progress bar, three stars, the next
  /// button (`NextButton`), the two extra buttons (`LoadHomePage`, `DirectSkipToNextLevel`) and
  /// the hand pointer. Returns its `PanelAnimation` (valid while the scene lasts).
  static PanelAnimation* BuildWinPanel(engine::Engine& e, engine::SceneObject* hud,
                                       engine::Ref<Uicontoller> ui);
  /// The fail panel: body with retry (`RetryButton`, Button1), play-on (`PlayOnButton`, Button2,
  /// showing `playOnValue` coins) and home (`LoadHomePage`), and the hearts group that starts
  /// over the display's hearts: `displayHeart` is the display's middle heart, wherever the
  /// layout of the screen has put it when the hearts fly.
  static PanelAnimation* BuildFailPanel(engine::Engine& e, engine::SceneObject* hud,
                                        engine::Ref<Uicontoller> ui, int playOnValue,
                                        engine::Transform* displayHeart);
  /// The compass display at `at` (world position, pixels): ring, countdown and two arrows.
  /// Its object is the display's `CompassCanvas`; the compass itself opens and closes `Visual`.
  static Compass* BuildCompass(engine::Engine& e, engine::SceneObject* hud, engine::Vec3 at);
};
