// Turns a level file's description into the objects of one level instance.
#pragma once

#include "platform/Engine.hpp"

class GameContent;
struct LevelBuildResult;
struct LevelDesc;

/// The level template builder installed into the content (`GameContent::InstallLevelBuilder`).
/// One instance: root "Level" > scenery items (named after their kind, or their id), seats
/// "Seat:<id>" (collider on the seat layer, `Slots`, model, "HoldPos", "AirHoldPos", "FallPos",
/// "NameCard", "Confetti"), walkers. Positions are the level's own space (world units).
class LevelTemplate {
 public:
  /// The layers level play casts against; defined in every level scene (see `DefineLayers`).
  static constexpr int kGroundLayer = 8;
  static constexpr int kSeatLayer = 9;

  /// Names the ground and seat layers ("Ground", "Seat") in `e`.
  static void DefineLayers(engine::Engine& e);
  /// Builds the instance at the scene root and reports each seat id's `Slots` in `result`.
  static engine::SceneObject* Build(engine::Engine& e, const LevelDesc& level,
                                    LevelBuildResult& result);
  /// Installs `Build` as the level builder and `FigureTemplate::Build` as the figure builder.
  static void Install(GameContent& content);
};
