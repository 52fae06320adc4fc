// Takes the requests to change scene and plays them behind the transition that covers the screen.
#pragma once

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Animator;
}
class FadeFunctionScript;

/// On the transition object of the home screen, beside its `Animator` and `FadeFunctionScript`.
/// The first one created becomes `Instance` and survives every scene load; one created later (the
/// home screen loaded again) destroys its own object. Build indices: 0 the home screen, w + 1 the
/// level scene of pack w.
///
/// A transition: `LoadScene` sets "Start"; the covering animation fires `LoadImmediate` on the
/// receiver when the screen is covered; the receiver loads the scene and, 0.65 s later, calls
/// `FadeEnd` (trigger "End", the reveal) and clears `isLoaded`. Requests made meanwhile are
/// dropped silently.
class SceneContoller : public engine::Component {
 public:
  /// The surviving instance; null before the first one wakes and once it is destroyed. Use within
  /// a call only.
  static SceneContoller* Instance;

  // ---- fields, in declaration order ----

  /// Plays the covering animation on "Start" and the revealing one on "End".
  engine::Ref<engine::Animator> TransitionAnimator;
  /// The build index the next load uses.
  int sceneToLoad_Internal = 0;
  /// True from an accepted `LoadScene` until 0.65 s after its scene was loaded; requests are
  /// ignored meanwhile.
  bool isLoaded = false;
  /// The animation-event receiver on the same object.
  engine::Ref<::FadeFunctionScript> FadeFunctionScript;

  // ---- operations ----

  /// Asks for a transition to the scene of build index `index`. Ignored while `isLoaded`.
  void LoadScene(int index);
  /// Remembers `index` and starts the reveal 0.1 s later (no cover, no load; `isLoaded` kept).
  void LoadsceneWithDelay(int index);
  /// Starts the reveal (trigger "End").
  void FadeEnd();
  /// Loads the active scene again at once, by its name, then sets "Start". `isLoaded` is kept.
  void ReloadLevel();
  /// The build index the next load uses (`sceneToLoad_Internal`).
  int GetSceneToLoad() const { return sceneToLoad_Internal; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task RevealAfter(float seconds);
};
