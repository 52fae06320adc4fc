/*
 * Keeps one controller alive across scene loads and uses isLoaded to admit one transition at a
 * time. LoadScene only stores the index and triggers the covering animation; FadeFunctionScript
 * reads the index back when it loads, and clears the flag after the reveal starts. The delayed
 * reveal and the reload neither test nor set that flag.
 */
#include "scenes/SceneContoller.hpp"

#include <string>

#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "scenes/FadeFunctionScript.hpp"

SceneContoller* SceneContoller::Instance = nullptr;

PC_INSPECT(SceneContoller, sceneToLoad_Internal, isLoaded)
PC_INSPECT_COMPUTED(SceneContoller, "isInstance",
                    [](const SceneContoller& s) { return SceneContoller::Instance == &s; })
PC_INSPECT_COMPUTED(SceneContoller, "transitionState", [](const SceneContoller& s) {
  return s.TransitionAnimator ? s.TransitionAnimator->currentStateName() : std::string();
})

void SceneContoller::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance != this) {
    engine().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
}

void SceneContoller::OnDestroy() {
  // A duplicate destroyed from Awake also passes through here and must not unregister the
  // survivor.
  if (Instance == this) Instance = nullptr;
}

void SceneContoller::LoadScene(int index) {
  if (isLoaded) return;
  isLoaded = true;
  sceneToLoad_Internal = index;
  engine::Log::Of(engine()).Error("Load Scene Called for index :: " + std::to_string(index));
  if (TransitionAnimator) {
    // A reveal asked for while the screen was already open (the pack list's and the receiver's
    // "End" both reach a home screen) must not open the curtain of this new transition early.
    TransitionAnimator->ResetTrigger("End");
    TransitionAnimator->SetTrigger("Start");
  }
}

void SceneContoller::LoadsceneWithDelay(int index) {
  // Replaces the index even during a transition, so a load still to come would use the new one.
  sceneToLoad_Internal = index;
  StartCoroutine(RevealAfter(0.1f));
}

engine::Task SceneContoller::RevealAfter(float seconds) {
  co_await engine::Wait(seconds);
  FadeEnd();
}

void SceneContoller::FadeEnd() {
  if (TransitionAnimator) TransitionAnimator->SetTrigger("End");
}

void SceneContoller::ReloadLevel() {
  engine().LoadScene(engine().activeSceneName());
  if (TransitionAnimator) TransitionAnimator->SetTrigger("Start");
}
