// The home screen (build index 0): the transition object, progress, haptics, the pack list with
// its cards and panels, the coins and stars, Play, and the settings panel.
#pragma once

namespace engine {
class Engine;
}
class GameContent;

class HomeScene {
 public:
  static constexpr int kBuildIndex = 0;
  static constexpr const char* kName = "Home";

  /// Registers the home screen as build index 0 and routes every scene load of the level
  /// controller and the camera through the transition. `content` must outlive every engine the
  /// scene is registered with.
  static void Register(engine::Engine& e, GameContent& content);
  /// Builds the home screen into `e` (call from a scene builder).
  static void Build(engine::Engine& e, GameContent& content);
};
