/*
 * Sends a scene change through the transition controller if one exists, and straight to the engine
 * otherwise.
 */
#include "scenes/SceneChange.hpp"

#include "platform/Engine.hpp"
#include "scenes/SceneContoller.hpp"

void SceneChange::Request(engine::Engine& e, int buildIndex) {
  if (SceneContoller::Instance) {
    SceneContoller::Instance->LoadScene(buildIndex);
  } else {
    e.LoadScene(buildIndex);
  }
}

void SceneChange::In(engine::Engine& e, int buildIndex) {
  e.Get<SceneChange>().Request(e, buildIndex);
}
