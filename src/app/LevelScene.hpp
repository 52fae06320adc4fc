// The level scene of a pack: camera rig, ground, level controller, heads-up display and wiring.
#pragma once

#include "platform/Engine.hpp"

class GameContent;

/// Pack w (its `WorldID`) plays in the scene of build index w + 1, named "Pack<w + 1>". `content`
/// must outlive every engine the scenes are registered with.
class LevelScene {
 public:
  /// Registers the level scenes of the first four packs of `content` (build indices 1 to 4), and
  /// installs the level and figure builders into `content`.
  static void Register(engine::Engine& e, GameContent& content);
  /// Builds the level scene of pack `packIndex` into `e` (call from a scene builder).
  static void Build(engine::Engine& e, GameContent& content, int packIndex);
  /// Build index of pack `packIndex`'s scene.
  static int BuildIndexOf(int packIndex) { return packIndex + 1; }
};
