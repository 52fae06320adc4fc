// How play asks for another scene: behind the transition's curtain when there is one.
#pragma once

namespace engine {
class Engine;
}

/// An engine service (`engine.Get<SceneChange>()`): every scene change that play asks for (the
/// next level, retry, home, the reload key) goes through `Request`. It lives and dies with its
/// engine, so one engine's wiring never reaches the next. Tests may `Provide` their own to see the
/// requests without loading anything.
class SceneChange {
 public:
  virtual ~SceneChange() = default;
  /// Plays the change to the scene of build index `buildIndex` behind `SceneContoller::Instance`
  /// when there is one (which drops requests made during a transition); otherwise `e` loads the
  /// scene at the end of the frame (a level scene opened on its own, in a test).
  virtual void Request(engine::Engine& e, int buildIndex);

  /// `e`'s scene change service (the default one unless another was provided) asked for
  /// `buildIndex`.
  static void In(engine::Engine& e, int buildIndex);
};
