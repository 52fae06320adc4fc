// Stands in for the engine's scene change service, so that a test sees which scenes play asked for
// while the scene it plays stays loaded.
#pragma once

#include <memory>
#include <vector>

#include "platform/Engine.hpp"
#include "scenes/SceneChange.hpp"

/// Appends every build index asked for to `into` and loads nothing. Install it with `On`; it
/// lives as long as its engine, and `into` must outlive both.
class SceneRequests : public SceneChange {
 public:
  explicit SceneRequests(std::vector<int>& into) : into_(into) {}
  void Request(engine::Engine&, int buildIndex) override { into_.push_back(buildIndex); }

  /// From now on `e` records its scene changes into `into` instead of loading them.
  static void On(engine::Engine& e, std::vector<int>& into) {
    e.Provide<SceneChange>(std::make_unique<SceneRequests>(into));
  }
  /// From now on `e` plays its scene changes again (the default service).
  static void Off(engine::Engine& e) { e.Provide<SceneChange>(std::make_unique<SceneChange>()); }

 private:
  std::vector<int>& into_;
};
