/*
 * Loads the remembered scene on the animation's signal, then after a delay reveals it and lets new
 * requests in.
 */
#include "scenes/FadeFunctionScript.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "scenes/SceneContoller.hpp"

PC_INSPECT(FadeFunctionScript)

void FadeFunctionScript::LoadImmediate() {
  engine::Log::Of(engine()).Error("Immediate Scene Loaded");
  if (SceneContoller::Instance) engine().LoadScene(SceneContoller::Instance->GetSceneToLoad());
  StartCoroutine(RevealLater());
}

engine::Task FadeFunctionScript::RevealLater() {
  co_await engine::Wait(kRevealDelay);
  // Looked up after the wait, since the instance may have gone meanwhile.
  if (SceneContoller* s = SceneContoller::Instance) {
    s->FadeEnd();
    s->isLoaded = false;
  }
}
