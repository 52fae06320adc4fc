// Builds the scenery of a level (tables, benches, plants, ...) and each pack theme's ground and
// backdrop, out of mesh primitives.
#pragma once

#include <string>

#include "platform/Engine.hpp"

/// One scenery item as a level file gives it.
struct SceneryItem {
  /// table, roundtable, bench, counter, sofa, lamp, window, plant, tree, rug, wall, fence, shelf,
  /// umbrella, flowerbed, fountain, board, stage, arch, cake; anything else draws a plain box.
  std::string kind = "table";
  /// Main colour; details are derived from it.
  engine::Color color{0.77f, 0.55f, 0.31f, 1};
  /// Size multipliers of the item's natural footprint (a table is 1 x 0.75 x 1 world units at
  /// scale 1). Applied to the shapes' sizes rather than to the transform, so rounded corners and
  /// legs keep their thickness.
  engine::Vec3 scale{1, 1, 1};
  /// How many seats the item carries (a sofa draws one cushion for each); 0: the art's own
  /// choice.
  int seats = 0;
};

/// Builds `item` under `parent` (null: the scene root) on its local origin and returns its root,
/// named after the kind.
engine::SceneObject* BuildScenery(engine::Engine& engine, engine::Transform* parent,
                                  const SceneryItem& item);

/// Builds the ground and the surroundings of a pack's level scene (`worldType` "pack_1" ..
/// "pack_4": garden party, coffee corner, library, birthday; anything else: the garden) under
/// `parent`, centred on the level's centre, wide enough to fill the view at the widest zoom.
/// Returns the root, "Ground".
engine::SceneObject* BuildThemeGround(engine::Engine& engine, engine::Transform* parent,
                                      const std::string& worldType);

/// Background (clear) colour of a pack theme's sky.
engine::Color ThemeSkyColor(const std::string& worldType);
