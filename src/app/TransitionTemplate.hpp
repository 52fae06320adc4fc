// The transition object: a curtain over every scene, its animator, the scene controller and the
// receiver of the curtain's animation events.
#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class Engine;
class SceneObject;
}  // namespace engine

/// The curtain drops over the screen on "Start" (0.5 s), fires "LoadImmediate" at the covered
/// point, and lifts on "End" (0.5 s). It starts covered, so the first scene's "End" reveals it.
class TransitionTemplate {
 public:
  /// Seconds of the covering and of the revealing animation.
  static constexpr float kCoverSeconds = 0.5f;
  static constexpr float kRevealSeconds = 0.5f;
  /// Draw order of the curtain's canvas: above every scene's interface.
  static constexpr int kSortOrder = 1000;

  /// Creates the transition object "SceneTransition" at the scene root (call from a scene
  /// builder, before anything that asks for `SceneContoller::Instance`).
  static engine::SceneObject* Build(engine::Engine& e);
  /// The curtain's controller: states "Covered" (default), "Reveal", "Open", "Cover", "CoverAgain".
  static std::shared_ptr<const engine::AnimatorController> Controller();
};
